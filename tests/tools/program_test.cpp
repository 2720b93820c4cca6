// The granulix-sim program itself: where its script comes from, and every kind of bad input a user or
// a file system can hand it. Each case runs the real program.
#include "tool_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>
#include <utility>

namespace granulix::tools::testing {
namespace {

// What a case runs: the program's arguments (quoted for the shell) and its standard input.
struct Invocation {
    // Goes into the command line as it stands, so the shell splits it: `a.scene b.scene` becomes
    // two arguments, `''` one empty argument, and an empty string none. A path must therefore pass
    // through shellQuoted first.
    std::string arguments;
    std::string stdinFile;  // empty: /dev/null
    // When this is not empty, the case is printed as skipped and the program is not started, so
    // the other fields no longer matter.
    std::string skip;       // why this case cannot run here
    std::string stdoutFile; // empty: collected
    // Replaces the whole front of the command, so it has to name the program itself after a
    // wrapper such as `prlimit`; the arguments still follow it.
    std::string launch;     // empty: the built program, as the test's own user
};

Invocation invoke(std::string arguments, std::string stdinFile = "") {
    Invocation run;
    run.arguments = std::move(arguments);
    run.stdinFile = std::move(stdinFile);
    return run;
}

Invocation skipped(std::string why) {
    Invocation run;
    run.skip = std::move(why);
    return run;
}

// One row of the table. `prepare` runs first and may create files; `out` and `err` are functions
// of the same folder because the messages quote paths inside it, which are not known until the
// folder exists. A null `out` leaves standard output unchecked.
struct Case {
    const char* name;
    std::function<Invocation(const TempDir&)> prepare;
    int status;
    std::function<std::string(const TempDir&)> out; // the whole standard output
    std::function<std::string(const TempDir&)> err; // the whole standard error; nullptr: checked below
};

// The plain path, as it appears in scripts and in expected messages. It is not quoted, so command
// lines wrap it in shellQuoted.
std::string path(const TempDir& dir, const std::string& name) {
    return (dir / name).string();
}

// Writes the bytes unchanged, then names the file as the only argument. Quoting the path lets
// names with control bytes reach the program whole.
Invocation scriptFile(const TempDir& dir, const std::string& name, const std::string& bytes) {
    writeFile(dir / name, bytes);
    return invoke(shellQuoted(path(dir, name)));
}

// What `framehash` prints while nothing has been drawn. Cases that put a second `framehash` after
// a faulty line expect this text just once: a second copy would mean the script played on past the
// fault.
const std::string kBlackHash = "framehash 7eca0182987c7775\n";

// Root reads any file, so a file without permission is only refused to another user: the program is
// run as "nobody", from a copy in the case's folder (the build folder may be closed to that user).
void asAnotherUser(const TempDir& dir, Invocation& run) {
    // Dropping the supplementary groups matters as much as the user and group ids: a group kept
    // from root could still grant access.
    const std::string drop = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    // Tries the switch on `true` first, so that a machine without `setpriv`, or one that forbids
    // the change, skips the case instead of reporting a wrong status.
    if (std::system((drop + " true >/dev/null 2>&1").c_str()) != 0) {
        run.skip = "running as root, and setpriv cannot switch to another user";
        return;
    }
    std::error_code ec;
    // The overload with an error code does not throw on a failed copy, so the failure can become a
    // skip reason.
    fs::copy_file(kSimPath, dir / "granulix-sim", ec);
    if (ec) {
        run.skip = "cannot copy the program: " + ec.message();
        return;
    }
    // Only the launch prefix changes; the script argument set by scriptFile stays in place.
    run.launch = drop + " " + shellQuoted(path(dir, "granulix-sim"));
}

// Deterministic bytes of every value, NULs and line ends included.
std::string garbage() {
    std::string bytes;
    // A fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same bytes on each
    // run.
    uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        // The shift leaves nine bits and the cast keeps the lower eight. The first state is
        // 3554416254, which shifts to 423 (0x1a7) and gives the byte 0xa7. High bits are used
        // because the low bits of such a generator repeat after short periods.
        bytes += static_cast<char>(state >> 23);
    }
    // Pins the start of the first line: GarbageAndUsageFaultsSayWhatWentWrong expects the message
    // to quote `\x7f` first. Changing this byte means changing that test.
    bytes[0] = '\x7f';
    return bytes;
}

// Rows give name, preparation, exit status, expected output and expected errors, in that order.
// Status 0 means the script played to its end or the help was printed, 2 that something was
// refused or failed. Output printed before a fault is still expected.
const Case kCases[] = {
    {"script on standard input",
     [](const TempDir& dir) -> Invocation {
         writeFile(dir / "in.scene", "framehash\n");
         return invoke("", path(dir, "in.scene"));
     },
     0, [](const TempDir&) { return kBlackHash; }, [](const TempDir&) { return std::string(); }},
    {"'-' names standard input",
     [](const TempDir& dir) -> Invocation {
         writeFile(dir / "in.scene", "framehash\nnope\n");
         return invoke("-", path(dir, "in.scene"));
     },
     2, [](const TempDir&) { return kBlackHash; },
     [](const TempDir&) { return std::string("<stdin>: line 2: unknown command 'nope'\n"); }},
    {"empty file", [](const TempDir& dir) { return scriptFile(dir, "empty.scene", ""); }, 2,
     [](const TempDir&) { return std::string(); },
     [](const TempDir& dir) { return path(dir, "empty.scene") + ": the script is empty\n"; }},
    {"empty standard input", [](const TempDir&) -> Invocation { return invoke("-"); }, 2,
     [](const TempDir&) { return std::string(); },
     [](const TempDir&) { return std::string("<stdin>: the script is empty\n"); }},
    {"only comments and blank lines run nothing",
     [](const TempDir& dir) { return scriptFile(dir, "blank.scene", "# nothing yet\n\n \t\n"); }, 0,
     [](const TempDir&) { return std::string(); }, [](const TempDir&) { return std::string(); }},
    {"CRLF and byte-order mark",
     [](const TempDir& dir) {
         return scriptFile(dir, "dos.scene", "\xEF\xBB\xBF# made elsewhere\r\nframehash\r\n\r\n");
     },
     0, [](const TempDir&) { return kBlackHash; }, [](const TempDir&) { return std::string(); }},
    {"missing file",
     [](const TempDir& dir) -> Invocation { return invoke(shellQuoted(path(dir, "none.scene"))); }, 2,
     [](const TempDir&) { return std::string(); },
     [](const TempDir& dir) {
         return path(dir, "none.scene") + ": cannot open the script: No such file or directory\n";
     }},
    {"folder instead of a file",
     [](const TempDir& dir) -> Invocation { return invoke(shellQuoted(dir.path().string())); }, 2,
     [](const TempDir&) { return std::string(); },
     [](const TempDir& dir) {
         // Linux lets a folder be opened for reading, so a successful open is no proof of a
         // script; hence the message speaks of reading, not opening.
         return dir.path().string() + ": cannot read the script: it is a directory\n";
     }},
    {"folder on standard input",
     [](const TempDir& dir) -> Invocation { return invoke("-", dir.path().string()); }, 2,
     [](const TempDir&) { return std::string(); },
     [](const TempDir&) { return std::string("<stdin>: cannot read the script: it is a directory\n"); }},
    {"file without read permission",
     [](const TempDir& dir) -> Invocation {
         Invocation run = scriptFile(dir, "locked.scene", "framehash\n");
         // Permissions go only after the content is written; the other way round, an ordinary user
         // could not write the file.
         fs::permissions(dir / "locked.scene", fs::perms::none);
         if (geteuid() == 0) asAnotherUser(dir, run);
         return run;
     },
     2, [](const TempDir&) { return std::string(); },
     [](const TempDir& dir) {
         return path(dir, "locked.scene") + ": cannot open the script: Permission denied\n";
     }},
    {"file that fails while being read",
     [](const TempDir&) -> Invocation {
         // Reading a process's own memory from address 0 fails with an I/O error, even for root.
         if (!fs::exists("/proc/self/mem")) return skipped("no /proc");
         return invoke("/proc/self/mem");
     },
     2, [](const TempDir&) { return std::string(); },
     [](const TempDir&) {
         return std::string("/proc/self/mem: line 1: cannot read the script: Input/output error\n");
     }},
    {"binary garbage", [](const TempDir& dir) { return scriptFile(dir, "garbage.bin", garbage()); }, 2,
     [](const TempDir&) { return std::string(); }, nullptr},
    {"a line of a megabyte",
     [](const TempDir& dir) {
         // The second line is 5 + 1048576 characters, far over the limit of 4096. It is refused
         // for its length, before the number is looked at, while the first line has already
         // printed its hash.
         return scriptFile(dir, "long.scene", "framehash\ntick " + std::string(1 << 20, '1') + "\n");
     },
     2, [](const TempDir&) { return kBlackHash; },
     [](const TempDir& dir) {
         return path(dir, "long.scene") + ": line 2: line longer than 4096 characters\n";
     }},
    {"endless input without line ends",
     [](const TempDir&) -> Invocation {
         if (!fs::exists("/dev/zero")) return skipped("no /dev/zero");
         // The device yields NUL bytes without end, so this case finishes only because the reader
         // gives up once a line passes 4096 characters. A reader that waited for the line end
         // would never return.
         return invoke("/dev/zero");
     },
     2, [](const TempDir&) { return std::string(); },
     [](const TempDir&) { return std::string("/dev/zero: line 1: line longer than 4096 characters\n"); }},
    {"frame into a missing folder",
     [](const TempDir& dir) {
         return scriptFile(dir, "frame.scene",
                           "framehash\nframe " + path(dir, "nowhere/f.png") + "\nframehash\n");
     },
     2, [](const TempDir&) { return kBlackHash; },
     [](const TempDir& dir) {
         return path(dir, "frame.scene") + ": line 2: frame: cannot write '" + path(dir, "nowhere/f.png") +
                "': No such file or directory\n";
     }},
    {"frame path with a NUL byte, which the system would cut short",
     [](const TempDir& dir) {
         // The NUL is added as a one-character std::string because a NUL inside a literal would
         // end the text there. A system call given this path would see only the part up to `out`
         // and create a file of that name.
         return scriptFile(dir, "nul.scene", "frame " + path(dir, "out") + std::string(1, '\0') + "x.png\n");
     },
     2, [](const TempDir&) { return std::string(); },
     [](const TempDir& dir) {
         // The doubled backslash stands for visible text: the message shows the byte as the four
         // characters `\x00`, not as a raw NUL.
         return path(dir, "nul.scene") + ": line 1: frame: cannot write '" + path(dir, "out") +
                "\\x00x.png': the path contains a NUL byte\n";
     }},
    {"frame over the tool's own output, sent to a file",
     [](const TempDir& dir) {
         // The trailing `framehash` shows that the refusal stops the script, since only the first
         // hash is expected.
         return scriptFile(dir, "out.scene", "framehash\nframe /dev/stdout\nframehash\n");
     },
     2, [](const TempDir&) { return kBlackHash; },
     [](const TempDir& dir) {
         return path(dir, "out.scene") +
                ": line 2: frame: cannot write '/dev/stdout': it is the tool's own standard output\n";
     }},
    {"frame over the tool's own error output, sent to a file",
     [](const TempDir& dir) { return scriptFile(dir, "err.scene", "frame /dev/stderr\n"); }, 2,
     [](const TempDir&) { return std::string(); },
     [](const TempDir& dir) {
         return path(dir, "err.scene") +
                ": line 1: frame: cannot write '/dev/stderr': it is the tool's own standard error\n";
     }},
    {"frame over the script it reads from standard input",
     [](const TempDir& dir) {
         writeFile(dir / "in.scene", "frame /dev/stdin\n");
         // The same file is both the script being read and, through /dev/stdin, the target of the
         // frame. Writing there would destroy the script while it is being played.
         return invoke("", path(dir, "in.scene"));
     },
     2, [](const TempDir&) { return std::string(); },
     [](const TempDir&) {
         return std::string("<stdin>: line 1: frame: cannot write '/dev/stdin': it is the tool's own "
                            "standard input\n");
     }},
    {"frame over the script file being played",
     [](const TempDir& dir) {
         return scriptFile(dir, "self.scene",
                           "framehash\nframe " + path(dir, "self.scene") + "\nframehash\n");
     },
     2, [](const TempDir&) { return kBlackHash; },
     [](const TempDir& dir) {
         return path(dir, "self.scene") + ": line 2: frame: cannot write '" + path(dir, "self.scene") +
                "': it is the script being played\n";
     }},
    {"script name with control bytes",
     [](const TempDir& dir) { return scriptFile(dir, "y\x1b]0;t\a.scene", "bogus\n"); }, 2,
     [](const TempDir&) { return std::string(); },
     [](const TempDir& dir) {
         // The file on disk has raw ESC and BEL bytes in its name, but the message must show them
         // as `\x1b` and `\x07`, so that a terminal does not act on them.
         return path(dir, "y\\x1b]0;t\\x07.scene") + ": line 1: unknown command 'bogus'\n";
     }},
    {"empty script name", [](const TempDir&) -> Invocation { return invoke("''"); }, 2,
     [](const TempDir&) { return std::string(); },
     [](const TempDir&) { return std::string("'': cannot open the script: No such file or directory\n"); }},
    {"output that cannot be written",
     [](const TempDir& dir) -> Invocation {
         if (!fs::exists("/dev/full")) return skipped("no /dev/full");
         Invocation run = scriptFile(dir, "dump.scene", "dump\n");
         run.stdoutFile = "/dev/full"; // every write fails: the device is full
         return run;
     },
     2, nullptr,
     [](const TempDir& dir) { return path(dir, "dump.scene") + ": line 1: cannot write the output\n"; }},
    {"two scripts", [](const TempDir&) -> Invocation { return invoke("a.scene b.scene"); }, 2,
     [](const TempDir&) { return std::string(); }, nullptr},
    {"help", [](const TempDir&) -> Invocation { return invoke("--help"); }, 0, nullptr,
     [](const TempDir&) { return std::string(); }},
    {"too little memory for the World",
     [](const TempDir& dir) -> Invocation {
#if defined(__SANITIZE_ADDRESS__)
         (void)dir;
         return skipped("the address sanitizer needs more address space than the limit leaves");
#else
         // Trying the limit on `true` skips the case both where `prlimit` is missing and where not
         // even a trivial program starts under it.
         if (std::system("prlimit --as=20000000 true >/dev/null 2>&1") != 0) return skipped("no prlimit");
         Invocation run = scriptFile(dir, "dump.scene", "dump\n");
         // `prlimit` sets the limit and then becomes the program, so the limit holds from its
         // start. Output must stay empty: memory runs out before `dump` prints anything.
         run.launch = "prlimit --as=20000000 " + shellQuoted(kSimPath); // 20 MB: the World takes 28
         return run;
#endif
     },
     2, [](const TempDir&) { return std::string(); },
     [](const TempDir&) { return std::string("granulix-sim: not enough memory\n"); }},
    {"an option the tool does not have", [](const TempDir&) -> Invocation { return invoke("--version"); }, 2,
     [](const TempDir&) { return std::string(); },
     [](const TempDir&) {
         return std::string(
             "granulix-sim: unknown option '--version'; usage: granulix-sim [SCRIPT] (name a script "
             "that begins with '-' as ./-NAME)\n");
     }},
    {"a script whose name begins with '-', named as a path",
     [](const TempDir& dir) -> Invocation {
         writeFile(dir / "-odd.scene", "framehash\n");
         // The full path begins with a folder and not with `-`, so the argument is not mistaken
         // for an option.
         return invoke(shellQuoted(path(dir, "-odd.scene")));
     },
     0, [](const TempDir&) { return kBlackHash; }, [](const TempDir&) { return std::string(); }},
    {"help that cannot be written",
     [](const TempDir&) -> Invocation {
         if (!fs::exists("/dev/full")) return skipped("no /dev/full");
         // Printing help normally ends with status 0; when the text cannot be written the status
         // must be 2, or a caller would take the lost output for success.
         Invocation run = invoke("--help");
         run.stdoutFile = "/dev/full";
         return run;
     },
     2, nullptr,
     [](const TempDir&) { return std::string("granulix-sim: cannot write to standard output\n"); }},
};

TEST(Program, ScriptSourcesAndBadInput) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so files such as `in.scene` are not carried over from one
        // row to the next. It lives until the end of the loop body because the expected texts are
        // built from its path.
        TempDir dir;
        const Invocation run = c.prepare(dir);
        // Skips with `continue`, since GTEST_SKIP would leave the whole test and drop the
        // remaining rows.
        if (!run.skip.empty()) {
            std::printf("[ skipped  ] %s: %s\n", c.name, run.skip.c_str());
            continue;
        }
        const Outcome o = runSim(dir, run.arguments, run.stdinFile, {}, run.stdoutFile, run.launch);
        EXPECT_EQ(o.status, c.status);
        if (c.out) {
            EXPECT_EQ(o.out, c.out(dir));
        }
        if (c.err) {
            EXPECT_EQ(o.err, c.err(dir));
        } else {
            // One readable line, whatever the input held.
            ASSERT_FALSE(o.err.empty());
            // The first line end must also be the last character. The check for an empty text has
            // to come before it: with size 0, `size() - 1` wraps to npos, which is also what
            // `find` returns, and the comparison would pass.
            EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
            // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative where
            // `char` is signed.
            for (char ch : o.err)
                EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << o.err;
        }
    }
}

// Wall and armour scattered at random over the surface, drawn by a tick: 3001 lines, and a frame of
// them takes about 6 KB, compressed as it is.
std::string scatteredField() {
    std::string script;
    uint32_t state = 2024;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        // Columns run from 1 to 424 and rows from 1 to 304, taken from different bits of the
        // state. The first state is 131874305, so the first line is `cell 399 126 1`. A cell may
        // be hit more than once.
        script += "cell " + std::to_string(1 + (state >> 8) % 424) + " " +
                  std::to_string(1 + (state >> 20) % 304) + (i % 2 == 0 ? " 1\n" : " 61\n");
    }
    return script + "tick\n";
}

TEST(Program, AFrameBeyondTheFileSizeLimitIsAFaultThatLeavesNoFileBehind) {
    if (std::system("prlimit --fsize=2000 true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no prlimit";
    TempDir dir;
    // The frame gets a folder of its own, so the check for emptiness below also catches a leftover
    // temporary file and is not disturbed by the script.
    fs::create_directory(dir / "out");
    const std::string script = scatteredField(); // a black frame would fit under the limit
    writeFile(dir / "big.scene", script + "frame " + path(dir, "out/f.png") + "\nframehash\n");
    const Outcome o = runSim(dir, shellQuoted(path(dir, "big.scene")), "", {}, "",
                             "prlimit --fsize=2000 " + shellQuoted(kSimPath));
    // Going over the limit raises SIGXFSZ, which kills a process by default. Status 2 therefore
    // requires the program to survive the signal and report the failed write.
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, path(dir, "big.scene") + ": line 3002: frame: cannot write '" + path(dir, "out/f.png") +
                         "': File too large\n");
    EXPECT_TRUE(fs::is_empty(dir / "out"));

    // Without the limit the same frame is written.
    const Outcome free = runSim(dir, shellQuoted(path(dir, "big.scene")));
    EXPECT_EQ(free.status, 0) << free.err;
    // Shows that the limit, and nothing else, stopped the first run: the same picture really is
    // larger than 2000 bytes.
    EXPECT_GT(fs::file_size(dir / "out/f.png"), 2000u);
}

// `granulix-sim s.scene | head -c 10`: once the reader has gone, the script stops at the command whose
// output could not be written, says so and ends with status 2, rather than dying of SIGPIPE unheard.
TEST(Program, OutputIntoAPipeWhoseReaderHasGoneStopsTheScript) {
    TempDir dir;
    // The dump of 90,000 cells is far more than a pipe holds: its writes fail once `head` has gone.
    writeFile(dir / "pipe.scene", "rect 1 1 300 300 1\ndump\nframe " + path(dir, "after.png") + "\n");
    // Needs bash because PIPESTATUS is not part of a plain `sh`; element 0 is the program's
    // status, where the pipeline's own would be that of `head`. Paths are quoted once for bash,
    // and the whole command again for the shell that std::system starts.
    const std::string command =
        "bash -c " +
        shellQuoted(shellQuoted(kSimPath) + " " + shellQuoted(path(dir, "pipe.scene")) + " 2>" +
                    shellQuoted(path(dir, "err.txt")) + " | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}");
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << raw;
    // Had SIGPIPE killed the program, bash would report 128 + 13 = 141 here.
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(readFile(dir / "err.txt"), path(dir, "pipe.scene") + ": line 2: cannot write the output\n");
    EXPECT_FALSE(fs::exists(dir / "after.png")) << "the script played on";
}

// A script of `count` frames of the scattered field into `target`.
std::string manyFrames(const std::string& target, int count) {
    // The frames share one target, each replacing the one before. The count must be high enough
    // for the run to outlast the longest wait before a signal: a program that finished first would
    // not have died of it.
    std::string script = scatteredField();
    for (int i = 0; i < count; ++i)
        script += "frame " + target + "\n";
    return script;
}

// Starts granulix-sim on `script`, its output and errors thrown away; the child's id.
pid_t startSim(const std::string& script) {
    // Forks directly instead of going through a shell, so the id returned is that of the program
    // itself and a signal sent to it arrives there. A failed fork returns -1, which the caller
    // must check.
    const pid_t child = ::fork();
    if (child == 0) {
        // From here the child either becomes the program or leaves through `_exit`, which skips
        // the exit handlers and buffered output copied from the test process. Status 127 then
        // fails the caller's check for death by signal.
        const int nowhere = ::open("/dev/null", O_RDWR);
        ::dup2(nowhere, STDIN_FILENO);
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        ::execl(kSimPath.c_str(), kSimPath.c_str(), script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// Waits up to `timeout` for a frame's temporary file to appear in the folder `watch` follows.
bool temporaryFileAppears(int watch, std::chrono::milliseconds timeout) {
    // The deadline is fixed once, so unrelated events in the folder cannot prolong the wait.
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Aligned for inotify_event because the records are read in place through a cast pointer.
    alignas(inotify_event) char events[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd wanted{watch, POLLIN, 0};
        // The remaining time is tested before the call because a negative timeout would make
        // `poll` wait without limit.
        if (left.count() <= 0 || ::poll(&wanted, 1, static_cast<int>(left.count())) <= 0) return false;
        const ssize_t length = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            // Returns at the first match and drops the rest of what was read. Several files
            // reported by one read thus count as one appearance, which the caller's loop over
            // frames has to accept.
            if (event->len > 0 && std::string_view(event->name).starts_with(".granulix-frame-")) return true;
            // Records vary in size: a fixed header followed by `len` bytes of padded name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// Ctrl+C, a `kill` or a closed terminal while frames are written: the program ends, and leaves no
// temporary file and no partial frame. Half the signals are sent the moment a frame's temporary file
// appears, while it is being written; the other half at any moment of the run.
TEST(Program, ASignalWhileFramesAreWrittenLeavesNoPartialFile) {
    TempDir dir;
    fs::create_directory(dir / "out");
    const fs::path target = dir / "out/frame.png";
    writeFile(dir / "frames.scene", manyFrames(target.string(), 5000));
    // One watch serves all attempts. Non-blocking reads let the draining loop below end, and
    // close-on-exec keeps the descriptor out of the started programs.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (dir / "out").c_str(), IN_CREATE), 0);

    std::mt19937 random(20251218);
    const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    int caughtWriting = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        SCOPED_TRACE(attempt);
        // Three signals against two kinds of timing give six combinations, repeated in turn:
        // attempt 0 sends SIGINT during a write, attempt 3 sends SIGINT at a random moment.
        const int signal = kSignals[attempt % 3];
        const pid_t child = startSim(path(dir, "frames.scene"));
        ASSERT_GT(child, 0);
        if (attempt % 2 == 0) {
            // Not always the first frame, and a little way into its writing.
            const int frame = std::uniform_int_distribution<int>(1, 3)(random);
            for (int seen = 0; seen < frame; ++seen)
                ASSERT_TRUE(temporaryFileAppears(watch, std::chrono::seconds(20)));
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 200)(random)));
            ++caughtWriting;
        } else {
            // Up to 200 milliseconds here, against microseconds above, so the signal may also land
            // during startup or while the field is being set up.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 200)(random)));
        }
        ::kill(child, signal);
        int status = 0;
        // The child must be reaped before the folder is examined; until it is gone, files could
        // still appear or vanish.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Death by the very signal sent is required, so that a parent can tell an interrupted run.
        // A program that cleans up and then exits with an ordinary status fails here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;

        // Nothing but the frame, and that whole.
        for (const auto& entry : fs::directory_iterator(dir / "out"))
            EXPECT_EQ(entry.path(), target) << "left behind";
        // The target may rightly be missing when the signal came before the first frame was
        // finished; if it exists it must decode completely and have full size.
        if (fs::exists(target)) {
            const Picture picture = decodePng(readFile(target));
            EXPECT_EQ(picture.error, "");
            EXPECT_EQ(picture.width, kSurfaceWidth);
            EXPECT_EQ(picture.height, kSurfaceHeight);
        }
        if (::testing::Test::HasFailure()) break;
        // The next attempt must not find this frame and take it for its own. Removing a file that
        // is not there is no error.
        fs::remove(target);
        // Events of this run that were not waited for.
        char drained[4096];
        // A creation event left over from this run would satisfy the next attempt's wait before
        // its program had written anything. The loop ends when the non-blocking read finds nothing
        // more.
        while (::read(watch, drained, sizeof drained) > 0) {
        }
    }
    ::close(watch);
    // The even attempts among 50. An early end of the loop gives fewer and fails here as well.
    EXPECT_EQ(caughtWriting, 25);
}

TEST(Program, GarbageAndUsageFaultsSayWhatWentWrong) {
    TempDir dir;
    writeFile(dir / "garbage.bin", garbage());
    Outcome o = runSim(dir, shellQuoted(path(dir, "garbage.bin")));
    // `rfind` with position 0 tests only the beginning of the text, since the rest quotes garbage.
    // The table checks just the shape of this message.
    EXPECT_EQ(o.err.rfind(path(dir, "garbage.bin") + ": line 1: unknown command '\\x7f", 0), 0u) << o.err;

    // Neither file exists, yet the message is about the number of arguments: the count is refused
    // before a script is opened.
    o = runSim(dir, "a.scene b.scene");
    EXPECT_EQ(o.err, "granulix-sim: too many arguments; usage: granulix-sim [SCRIPT]\n");
    o = runSim(dir, "--help");
    EXPECT_EQ(o.out.rfind("usage: granulix-sim [SCRIPT]", 0), 0u);
    const Outcome shortForm = runSim(dir, "-h");
    EXPECT_EQ(shortForm.status, 0);
    EXPECT_EQ(shortForm.out, o.out);
}

} // namespace
} // namespace granulix::tools::testing
