#pragma once

#include <QtGlobal>

class QTextStream;

// The end of a command-line tool's run, as the standard tools of the system end theirs: what it
// wrote to the standard output must have reached it. Output into a full disk, /dev/full or a
// broken pipe is otherwise lost without a word while the tool reports success.
class ToolOutput {
public:
    // Run first: a closed pipe (output into "head") ends the tool quietly, as it ends any other
    // tool of the system, even when the caller had that signal ignored.
    static void prepare();

    // Flushes out (when given) and the standard output, and closes the latter. When that fails,
    // tells "TOOL: write error: REASON" on the standard error and returns 1 in place of a success
    // (a failure's own status is kept); otherwise returns exitCode. Run last, once, in main().
    static int finish(const char *tool, int exitCode, QTextStream *out = nullptr);
};
