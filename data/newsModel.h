#pragma once

#include "data/LKComicModel.h"
#include "platform/kit/Record.h"

// The new-comics section of the home page: its heading and its comics, which arrive under "new".
class newsModel : public kit::Record<newsModel> {
public:
    static const kit::RecordSchema<newsModel>& schema();

    KIT_TEXT_FIELD(name, setName)
    KIT_LIST_FIELD(LKComicModel, comic_new, setComic_new)
};
