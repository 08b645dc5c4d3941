/*
 * Decodes the C library's message for an errno value into a QString.
 */
#include "SystemErrorText.h"

#include <cstring>

QString SystemErrorText::of(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
