#pragma once

#include "platform/kit/Record.h"

// The address of one page of a downloadable chapter.
class LKComicDownLoadPageModel : public kit::Record<LKComicDownLoadPageModel> {
public:
    static const kit::RecordSchema<LKComicDownLoadPageModel>& schema();

    KIT_TEXT_FIELD(page, setPage)
    KIT_TEXT_FIELD(url, setUrl)
};
