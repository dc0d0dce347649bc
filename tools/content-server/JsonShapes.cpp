/*
 * Turns catalogue records into ordered JSON objects, whose members keep the order in which they
 * are inserted, so each builder lists them in the order the header gives. Identifiers and numbers
 * that the app reads as text pass through text() as decimal strings, while counts and durations
 * stay JSON values as the records hold them. Every picture and video address is the base with a
 * Catalogue path appended directly, with no separator added. homePage builds its sections from the
 * single-entry builders.
 */
#include "tools/content-server/JsonShapes.h"

namespace contentserver {

namespace {

// Decimal text of the number: 42 gives "42" and -1 gives "-1".
std::string text(long number) { return std::to_string(number); }

} // namespace

JsonShapes::Json JsonShapes::comic(const Comic& comic, const std::string& base)
{
    return Json{
        {"id", text(comic.id)},
        {"name", comic.name},
        {"icon", base + Catalogue::coverPath(comic.id)},
        {"author", comic.author},
        {"theme", comic.theme},
        {"region", comic.region},
        {"ranking", text(comic.popularity)},
        {"introduction", comic.introduction},
        {"state", comic.state},
    };
}

JsonShapes::Json JsonShapes::comicDetail(const Comic& comic, const std::string& base)
{
    // The comic's nine members come first, and "chapter" is appended after them.
    Json detail = JsonShapes::comic(comic, base);
    Json chapters = Json::array();
    for (const Chapter& entry : comic.chapters)
        chapters.push_back(chapter(entry));
    detail["chapter"] = std::move(chapters);
    return detail;
}

JsonShapes::Json JsonShapes::chapter(const Chapter& chapter)
{
    return Json{{"title", chapter.title}, {"number", text(chapter.number)}, {"order", text(chapter.order)}};
}

JsonShapes::Json JsonShapes::page(const Comic& comic, const Chapter& chapter, const PageImage& page, const std::string& base)
{
    return Json{
        {"name", comic.name},
        {"title", chapter.title},
        {"icon", base + Catalogue::pagePath(comic.id, chapter.number, page.page)},
        {"page", text(page.page)},
        {"number", text(chapter.number)},
    };
}

JsonShapes::Json JsonShapes::banner(const Banner& banner, const Comic& comic, const std::string& base)
{
    // Carries the comic's own members plus the banner's picture as "cover", and three constant
    // string members.
    return Json{
        {"id", text(comic.id)},
        {"name", comic.name},
        {"icon", base + Catalogue::coverPath(comic.id)},
        {"author", comic.author},
        {"theme", comic.theme},
        {"region", comic.region},
        {"ranking", text(comic.popularity)},
        {"state", comic.state},
        {"cover", base + Catalogue::bannerPath(banner.index)},
        {"style", "1"},
        {"introduction", comic.introduction},
        {"type", "1"},
        {"advert", "0"},
    };
}

JsonShapes::Json JsonShapes::category(const Category& category, const std::string& base)
{
    return Json{{"id", text(category.id)}, {"name", category.name}, {"icon", base + Catalogue::categoryIconPath(category.id)}};
}

JsonShapes::Json JsonShapes::homePage(const Catalogue& catalogue, const std::string& base)
{
    // The vector is taken by value, so cutting it to kHomeSectionSize leaves the catalogue's lists
    // untouched; each comic is then shaped by comic().
    auto firstComics = [&](std::vector<const Comic*> comics) {
        if (comics.size() > Catalogue::kHomeSectionSize)
            comics.resize(Catalogue::kHomeSectionSize);
        return list(comics, [&](const Comic& c) { return comic(c, base); });
    };
    Json banners = Json::array();
    for (const Banner& entry : catalogue.banners())
        banners.push_back(banner(entry, *catalogue.comic(entry.comicId), base));
    Json categories = Json::array();
    for (const Category& entry : catalogue.categories())
        categories.push_back(category(entry, base));
    // Member order here is the order the header shows: carousel, the three comic sections, then
    // categories.
    return Json{
        {"carousel_figure", std::move(banners)},
        {"boutiques", {{"name", catalogue.boutiqueTitle()}, {"boutique", firstComics(catalogue.boutique())}}},
        {"rankings", {{"name", catalogue.rankingTitle()}, {"ranking", firstComics(catalogue.ranking(1))}}},
        {"news", {{"name", catalogue.newTitle()}, {"new", firstComics(catalogue.newest())}}},
        {"classification", std::move(categories)},
    };
}

JsonShapes::Json JsonShapes::headline(const Headline& headline, const std::string& base)
{
    // Only the id is turned into text; createTime, source, type and popularity go out as the
    // record holds them.
    return Json{
        {"id", text(headline.id)},
        {"title", headline.title},
        {"createtime", headline.createTime},
        {"newsauthor_content", headline.source},
        {"newstype_content", headline.type},
        {"popularity", headline.popularity},
        {"l_picture", base + Catalogue::headlinePicturePath(headline.id)},
        {"cover", base + Catalogue::headlineCoverPath(headline.id)},
    };
}

JsonShapes::Json JsonShapes::wallpaper(const Wallpaper& wallpaper, const std::string& base)
{
    return Json{
        {"id", text(wallpaper.id)},
        {"title", wallpaper.title},
        {"picture", base + Catalogue::wallpaperPath(wallpaper.id)},
        {"picture_x", base + Catalogue::wallpaperSmallPath(wallpaper.id)},
        {"picture_d", base + Catalogue::wallpaperLargePath(wallpaper.id)},
        {"classify", wallpaper.classify},
    };
}

JsonShapes::Json JsonShapes::gameVideo(const GameVideo& video, const std::string& base)
{
    Json json{
        {"id", text(video.id)},
        {"title", video.title},
        {"favCount", video.favCount},
        {"duration", video.duration},
        {"createTime", video.createTime},
        {"size", video.size},
    };
    // Optional members are added in place, so bigImgUrl, when present, falls between size and
    // imgUrl, as in the header's shape.
    if (video.hasBigImage)
        json["bigImgUrl"] = base + Catalogue::gameLargePath(video.id);
    json["imgUrl"] = base + Catalogue::gameThumbPath(video.id);
    json["watchCount"] = video.watchCount;
    json["url"] = base + Catalogue::gameVideoPath(video.id);
    // An empty classification leaves the member out rather than sending an empty value.
    if (!video.classification.empty())
        json["classification"] = video.classification;
    return json;
}

JsonShapes::Json JsonShapes::series(const AnimeSeries& series, const std::string& base)
{
    return Json{
        {"id", text(series.id)},
        {"name", series.name},
        {"total", static_cast<long>(series.episodes.size())},
        {"favCount", series.favCount},
        {"update", series.update},
        {"picture", base + Catalogue::seriesCoverPath(series.id)},
    };
}

JsonShapes::Json JsonShapes::episode(const AnimeSeries& series, const Episode& episode, const std::string& base)
{
    // "c_id" is the series id; the thumbnail and video paths use the series id and episode number,
    // while "id" is the episode's own id.
    return Json{
        {"c_id", text(series.id)},
        {"duration", episode.duration},
        {"favCount", episode.favCount},
        {"id", text(episode.id)},
        {"imgUrl", base + Catalogue::episodeThumbPath(series.id, episode.number)},
        {"title", episode.title},
        {"url", base + Catalogue::episodeVideoPath(series.id, episode.number)},
        {"watchCount", episode.watchCount},
    };
}

} // namespace contentserver
