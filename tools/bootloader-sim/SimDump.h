#pragma once

#include <QString>

class BootloaderDevice;
class FrameLog;

// Writes what the simulated device holds when it ends: program.bin and external.bin (the two
// memories, 512 KiB each) and log.jsonl (every frame with its answer).
class SimDump {
public:
    // Returns an empty text on success, otherwise the reason, naming the file.
    static QString write(const QString &folder, const BootloaderDevice &device, const FrameLog &log);
};
