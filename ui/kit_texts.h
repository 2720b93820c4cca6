// What the player's kit says in its status line and over its error messages, with no Qt: the window and
// the browser page say the same. "%1" stands for a file's name.
#pragma once

namespace granulix::ui {

// How long a status message shows.
inline constexpr int kStatusMessageMs = 8000;

inline constexpr const char* kUndoneText = "Vráceno zpět.";
inline constexpr const char* kNothingToUndoText = "Není co vrátit.";
inline constexpr const char* kRedoneText = "Znovu provedeno.";
inline constexpr const char* kNothingToRedoText = "Není co znovu provést.";
inline constexpr const char* kClearedText = "Pole vyčištěno.";
inline constexpr const char* kStepOnlyWhenPausedText = "Krok jde jen při pauze (mezerník).";
inline constexpr const char* kSavedText = "Uloženo do %1";
inline constexpr const char* kRecordingSavedText = "Záznam hry uložen do %1";
inline constexpr const char* kOpenedText = "Otevřeno: %1";
// An opened recording plays the game from its start; the player's own first input takes over.
inline constexpr const char* kReplayingText = "Přehrává se záznam %1 (vlastní tah ho převezme)";
inline constexpr const char* kScreenshotSavedText = "Snímek uložen do %1";
inline constexpr const char* kCannotWriteFileText = "Soubor %1 nelze zapsat.";
inline constexpr const char* kCannotSaveTitle = "Pole nelze uložit";
inline constexpr const char* kCannotOpenTitle = "Pole nelze otevřít";
inline constexpr const char* kCannotScreenshotTitle = "Snímek nelze uložit";
inline constexpr const char* kCannotSaveRecordingTitle = "Záznam nelze uložit";
// The timeline says so when the moment asked for is older than the recording still holds.
inline constexpr const char* kMomentGoneText = "Tak dávnou chvíli už záznam nedrží.";

// The recording's panel, and a replay's controls on it.
inline constexpr const char* kTimelineHint = "Časová osa (T)";
inline constexpr const char* kSaveRecordingHint = "Uložit záznam hry (Ctrl+Shift+S)";
inline constexpr const char* kReplayHoldHint = "Zastavit přehrávání, nebo v něm pokračovat (P)";
inline constexpr const char* kReplayFastestHint = "Přehrávat co nejrychleji (R)";
inline constexpr const char* kReplaySpeedHint = "Přehrávat %1× rychleji (R)"; // %1: 2, 4 or 8
inline constexpr const char* kReplayRealSpeedHint = "Přehrávat skutečnou rychlostí (R)";
inline constexpr const char* kTakeOverText = "Převzít";
inline constexpr const char* kTakeOverHint = "Hrát dál odsud sám";
// %1 of %2 ticks of the recording played.
inline constexpr const char* kReplayPositionText = "Záznam: %1 / %2";

} // namespace granulix::ui
