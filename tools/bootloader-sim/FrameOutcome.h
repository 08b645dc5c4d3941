#pragma once

#include <QByteArray>
#include <QString>

// What the simulated device made of one frame received on its line.
struct FrameOutcome {
    // The frame's text without its CR.
    QByteArray frame;
    // Bytes the frame took on the line: line feeds skipped before it, its text and its CR.
    int lineBytes = 0;
    // Index of the frame's CR within the bytes handed to BootloaderDevice::receive().
    int endOffset = 0;
    // What the device sends back; empty when it sends nothing.
    QByteArray answer;
    // Memory was programmed, so the device's programming time passes before the answer.
    bool programmed = false;
    // Extra time before the answer goes out (the late fault), in milliseconds.
    int lateMs = 0;
    // The device closes its line instead of answering.
    bool hangUp = false;
    // What the frame did, or why it was refused.
    QString note;
};
