#pragma once

#include "data/LKComicModel.h"
#include "platform/kit/Record.h"

// The ranking section of the home page: its heading and its comics.
class rankingsModel : public kit::Record<rankingsModel> {
public:
    static const kit::RecordSchema<rankingsModel>& schema();

    KIT_TEXT_FIELD(name, setName)
    KIT_LIST_FIELD(LKComicModel, ranking, setRanking)
};
