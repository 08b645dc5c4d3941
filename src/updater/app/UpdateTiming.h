#pragma once

// The pauses of the automatic update, in milliseconds.
struct UpdateTiming {
    // Longest wait for the link to open its port; the sequence goes on as soon as it has.
    int initWaitMs = 1200;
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
        timing.afterInitMs = timing.beforeCheckRecordMs = timing.afterCheckRecordMs = 0;
        timing.afterFirmwareMs = timing.beforeResetMs = timing.afterImageWriteMs = 0;
        timing.beforeStartMs = timing.beforeCloseMs = 0;
        timing.pollMs = 2;
        return timing;
    }
};
