#pragma once

#include "platform/kit/Record.h"

// One chapter of a comic; `number` goes into the chapter URL, `order` is its 1-based position as text.
class LKChapterModel : public kit::Record<LKChapterModel> {
public:
    static const kit::RecordSchema<LKChapterModel>& schema();

    KIT_TEXT_FIELD(title, setTitle)
    KIT_TEXT_FIELD(number, setNumber)
    KIT_TEXT_FIELD(order, setOrder)
};
