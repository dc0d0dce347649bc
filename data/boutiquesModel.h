#pragma once

#include "data/LKComicModel.h"
#include "platform/kit/Record.h"

// The featured-comics section of the home page: its heading and its comics.
class boutiquesModel : public kit::Record<boutiquesModel> {
public:
    static const kit::RecordSchema<boutiquesModel>& schema();

    KIT_TEXT_FIELD(name, setName)
    KIT_LIST_FIELD(LKComicModel, boutique, setBoutique)
};
