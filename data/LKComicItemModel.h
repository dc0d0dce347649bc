/*
 * Declares a record of five text fields whose JSON binding lives in schema(), defined with the
 * type's code.
 */
#pragma once

#include "platform/kit/Record.h"

// One page image of a chapter.
class LKComicItemModel : public kit::Record<LKComicItemModel> {
public:
    static const kit::RecordSchema<LKComicItemModel>& schema();

    // Each macro gives a getter and a setter for one text field.
    KIT_TEXT_FIELD(name, setName)
    KIT_TEXT_FIELD(title, setTitle)
    KIT_TEXT_FIELD(icon, setIcon)
    KIT_TEXT_FIELD(page, setPage)
    KIT_TEXT_FIELD(number, setNumber)
};
