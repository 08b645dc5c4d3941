#pragma once

#include <QString>

#include <functional>

// Runs one piece of a test in a forked child process, so that what is set there (a file-size
// limit, a user without rights) never touches the test process itself.
//
// A file-size limit (RLIMIT_FSIZE, with SIGXFSZ ignored) makes writes past it fail with EFBIG,
// as they do on a full disk; dropping root makes a read-only folder refuse writes also when the
// tests run as root.
class ChildRun {
public:
    struct Limits {
        qint64 fileSizeLimit = -1; // bytes; -1 leaves the size unlimited
        bool withoutRoot = false;  // run as the user "nobody" when started as root
    };

    // The text job returned in the child; "<child failed>" when it did not end normally.
    static QString run(const std::function<QString()> &job, const Limits &limits);
};
