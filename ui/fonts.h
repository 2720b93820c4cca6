// The window's fonts. Its texts are laid out for "MS Sans Serif", which Linux desktops rarely have;
// the desktop's own sans font stands in for it at the same pixel sizes.
#pragma once

#include <QFont>

namespace granulix::ui {

// A font whose characters are this many pixels high (the em size).
QFont fontWithCharacterHeight(int pixels);

// The largest font whose line (ascent plus descent) fits this many pixels.
QFont fontWithCellHeight(int pixels);

} // namespace granulix::ui
