#pragma once

// Limits of the link's exchanges with the boot loader, in milliseconds where they are times.
struct LinkSettings {
    // A block, sector or check record that fails this many times in a row ends the operation.
    static constexpr int DefaultMaxAttempts = 5;

    int maxAttempts = DefaultMaxAttempts;
    // No byte of an acknowledgement within this time: the exchange failed.
    int acknowledgementTimeoutMs = 11000;
    // A data reply not complete within this time: the exchange failed.
    int replyTimeoutMs = 500;
    // A frame not handed to the driver within this time: the exchange failed.
    int writeTimeoutMs = 1000;
    // Longest wait between two looks at the receive queue; bytes arriving end it at once.
    int pollMs = 10;
    // The device has stopped sending an answer once nothing more arrived for this time.
    int quietMs = 10;
    // After a failed exchange the device may still answer it: before the frame is sent again,
    // everything arriving is thrown away until the line has been quiet this long (at most
    // settleLimitMs), so that a late answer is never taken for the answer to the repeat.
    int settleQuietMs = 500;
    int settleLimitMs = 3000;
    int afterFailedReadMs = 10;
    int afterEraseExternalMs = 30;
    int afterCloseMs = 200;
    int enterBootReopenMs = 3500;
};
