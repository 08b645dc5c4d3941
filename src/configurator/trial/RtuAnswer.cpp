/*
 * Reads fields at fixed places of a received frame; one too short gives 0 or nothing.
 */
#include "RtuAnswer.h"

int RtuAnswer::exceptionCode() const
{
    return kind == Kind::Exception && frame.size() >= 3 ? quint8(frame.at(2)) : 0;
}

QByteArray RtuAnswer::data() const
{
    return frame.size() >= 4 ? frame.mid(2, frame.size() - 4) : QByteArray();
}
