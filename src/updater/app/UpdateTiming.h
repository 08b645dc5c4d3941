#pragma once

// The pauses of the automatic update, in milliseconds.
struct UpdateTiming {
    // Pause after the port opened (and DTR rose) before the sequence goes on: a device that
    // resets when DTR rises needs it.
    int initPauseMs = 1200;
    // Longest wait for the link to open its port at all.
    int openLimitMs = 5000;
    int afterInitMs = 500;
    int beforeCheckRecordMs = 200;
    int afterCheckRecordMs = 300;
    int afterFirmwareMs = 500;
    int beforeResetMs = 500;
    int afterImageWriteMs = 500;
    int beforeStartMs = 100;
    int beforeCloseMs = 100;
    // How often a running transfer is looked at.
    int pollMs = 10;
    // Longest wait for the link to finish its last frame and to close its port at the end.
    int closeWaitMs = 3000;

    // No pauses: for runs where only the order of the steps matters.
    static UpdateTiming immediate()
    {
        UpdateTiming timing;
        timing.initPauseMs = 0;
        timing.afterInitMs = timing.beforeCheckRecordMs = timing.afterCheckRecordMs = 0;
        timing.afterFirmwareMs = timing.beforeResetMs = timing.afterImageWriteMs = 0;
        timing.beforeStartMs = timing.beforeCloseMs = 0;
        timing.pollMs = 2;
        return timing;
    }
};
