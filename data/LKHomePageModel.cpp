/*
 * Maps the home-page JSON onto its record: two lists and three nested section records, each under
 * its own key. No key is marked Optional.
 */
#include "data/LKHomePageModel.h"

const kit::RecordSchema<LKHomePageModel>& LKHomePageModel::schema()
{
    static const auto schema = kit::RecordSchema<LKHomePageModel>()
        .list<LKBannerModel>("carousel_figure", &LKHomePageModel::m_carousel_figure)
        .record<boutiquesModel>("boutiques", &LKHomePageModel::m_boutiques)
        .record<rankingsModel>("rankings", &LKHomePageModel::m_rankings)
        .record<newsModel>("news", &LKHomePageModel::m_news)
        .list<LKClassificationModel>("classification", &LKHomePageModel::m_classification);
    return schema;
}
