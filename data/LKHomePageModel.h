#pragma once

#include "data/LKBannerModel.h"
#include "data/LKClassificationModel.h"
#include "data/boutiquesModel.h"
#include "data/newsModel.h"
#include "data/rankingsModel.h"
#include "platform/kit/Record.h"

// The home-page answer: the banner carousel, three comic sections and the comic categories.
// It is built whole or not at all.
class LKHomePageModel : public kit::Record<LKHomePageModel> {
public:
    static const kit::RecordSchema<LKHomePageModel>& schema();

    KIT_LIST_FIELD(LKBannerModel, carousel_figure, setCarousel_figure)
    KIT_RECORD_FIELD(boutiquesModel, boutiques, setBoutiques)
    KIT_RECORD_FIELD(rankingsModel, rankings, setRankings)
    KIT_RECORD_FIELD(newsModel, news, setNews)
    KIT_LIST_FIELD(LKClassificationModel, classification, setClassification)
};
