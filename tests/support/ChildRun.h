#pragma once

#include <QString>

#include <functional>

// Runs one piece of a test in a forked child process, so that what is set there (a file-size
// limit, a user without rights) never touches the test process itself.
//
// A file-size limit (RLIMIT_FSIZE, with SIGXFSZ ignored) makes writes past it fail with EFBIG,
// as they do on a full disk; dropping root makes a read-only folder refuse writes also when the
// tests run as root. A memory limit shows a reader that holds far more than the file it reads.
class ChildRun {
public:
    struct Limits {
        qint64 fileSizeLimit = -1; // bytes; -1 leaves the size unlimited
        bool withoutRoot = false;  // run as the user "nobody" when started as root
        // Bytes of memory the child may take beyond what it holds when it starts (RLIMIT_AS);
        // -1 leaves it unlimited. An allocation past it fails, and the child with it.
        qint64 memoryGrowthLimit = -1;
    };

    // The text job returned in the child; "<child failed>" when it did not end normally.
    static QString run(const std::function<QString()> &job, const Limits &limits);
    // Whether run() can set the limits: not on Windows, which has neither fork() nor setrlimit().
    static bool canLimit();
};
