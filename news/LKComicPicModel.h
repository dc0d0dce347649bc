#pragma once

#include "platform/kit/Record.h"

// One wallpaper of the wallpaper list. Every field is required; only `picture`, the image's
// URL, is read (by the grid, and by the browser for the image and the share link).
class LKComicPicModel : public kit::Record<LKComicPicModel> {
public:
    static const kit::RecordSchema<LKComicPicModel>& schema();

    KIT_TEXT_FIELD(picId, setPicId)
    KIT_TEXT_FIELD(title, setTitle)
    KIT_TEXT_FIELD(picture, setPicture)
    KIT_TEXT_FIELD(picture_x, setPicture_x)
    KIT_TEXT_FIELD(picture_d, setPicture_d)
    KIT_TEXT_FIELD(classify, setClassify)
};
