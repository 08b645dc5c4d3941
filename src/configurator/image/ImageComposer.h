#pragma once

#include "ImageResult.h"

// The one way the programs turn a configuration folder into its image: reads ParGen.xml,
// COB_Request.xml and COB_Setting.xml from the folder and writes bin/bank1.bin and bin/bank2.bin.
// Nothing is written unless both images were composed.
class ImageComposer {
public:
    static ImageResult composeConfiguration(const QString &folder);
};
