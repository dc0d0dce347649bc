#pragma once

#include "platform/kit/Record.h"

// One comic category of the home page; `class_id` goes into the category list URL.
class LKClassificationModel : public kit::Record<LKClassificationModel> {
public:
    static const kit::RecordSchema<LKClassificationModel>& schema();

    KIT_TEXT_FIELD(class_id, setClass_id)
    KIT_TEXT_FIELD(name, setName)
    KIT_TEXT_FIELD(icon, setIcon)
};
