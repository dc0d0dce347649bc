/*
 * Answers lookups over the catalogue's comics, headlines, wallpapers, game videos and series. It
 * also builds the URL paths of pictures and videos, and turns a picture key back into an ImageSpec
 * for Artwork. Comics, game videos, series and wallpapers are found by index as id minus one,
 * while headlines are found by scanning for the id. imageSpec splits a key into its kind, numbers
 * and size variant, then tries the comic, news and video helpers. Each helper checks that the
 * named item exists, and fixes the picture's size and a seed mixed from the catalogue seed, a tag
 * per kind and the numbers.
 */
#include "tools/content-server/Catalogue.h"

#include "tools/content-server/Random.h"

#include <algorithm>
#include <charconv>

namespace contentserver {

namespace {

template <class T>
const T* findById(const std::vector<T>& items, int id)
{
    // Items are stored with ids 1..n in order, so the id is the index plus one.
    if (id < 1 || static_cast<std::size_t>(id) > items.size())
        return nullptr;
    return &items[static_cast<std::size_t>(id - 1)];
}

std::optional<int> parsePositive(const std::string& text)
{
    // The text must have one to nine characters, with no leading zero. That rules out "0" and
    // "007", and keeps the parsed value within int.
    if (text.empty() || text.size() > 9 || text[0] == '0')
        return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12a" or "1.5" are refused rather than read as 12 or 1.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string withSuffix(const std::string& path, const char* suffix)
{
    // The last four characters, ".jpg", are cut off before the suffix is added. For example,
    // "/img/wallpaper/3.jpg" becomes "/img/wallpaper/3-small.jpg".
    return path.substr(0, path.size() - 4) + suffix + ".jpg";
}

} // namespace

const Chapter* Comic::chapterByNumber(int number) const
{
    // Chapters are matched by their number field, not by position. The first match wins.
    for (const Chapter& chapter : chapters) {
        if (chapter.number == number)
            return &chapter;
    }
    return nullptr;
}

const Comic* Catalogue::comic(int id) const { return findById(m_comics, id); }
const GameVideo* Catalogue::gameVideo(int id) const { return findById(m_gameVideos, id); }
const AnimeSeries* Catalogue::series(int id) const { return findById(m_animeSeries, id); }

const Headline* Catalogue::headline(int id) const
{
    // Headlines are matched by scanning for their id, so their ids need not follow their
    // positions. ArticleRoutes relies on this when it asks for id - 1 as the next article.
    for (const Headline& headline : m_headlines) {
        if (headline.id == id)
            return &headline;
    }
    return nullptr;
}

std::vector<const Comic*> Catalogue::comicsInOrder(const std::vector<int>& ids) const
{
    std::vector<const Comic*> result;
    result.reserve(ids.size());
    // An id with no comic gives a null entry, so the result always has one entry per id in the
    // order list.
    for (int id : ids)
        result.push_back(comic(id));
    return result;
}

std::vector<const Comic*> Catalogue::boutique() const { return comicsInOrder(m_boutiqueOrder); }
std::vector<const Comic*> Catalogue::newest() const { return comicsInOrder(m_newestOrder); }

std::vector<const Comic*> Catalogue::ranking(int type) const
{
    // Types 1 through kRankingTypes map to the order lists at index type - 1. Any other type gives
    // an empty list.
    if (type < 1 || type > kRankingTypes)
        return {};
    return comicsInOrder(m_rankingOrders[static_cast<std::size_t>(type - 1)]);
}

std::vector<const Comic*> Catalogue::inCategory(int classId) const
{
    std::vector<const Comic*> result;
    for (const Comic& comic : m_comics) {
        if (comic.classId == classId)
            result.push_back(&comic);
    }
    return result;
}

std::vector<const Comic*> Catalogue::search(const std::string& key) const
{
    std::vector<const Comic*> result;
    // An empty key returns nothing. Without this check, find("") would succeed on every name and
    // match the whole catalogue.
    if (key.empty())
        return result;
    for (const Comic& comic : m_comics) {
        // The match is a byte-for-byte substring search on either the name or the author, in
        // catalogue order.
        if (comic.name.find(key) != std::string::npos || comic.author.find(key) != std::string::npos)
            result.push_back(&comic);
    }
    return result;
}

std::vector<const Wallpaper*> Catalogue::wallpapersOfClass(int classId) const
{
    std::vector<const Wallpaper*> result;
    for (const Wallpaper& wallpaper : m_wallpapers) {
        if (wallpaper.classId == classId)
            result.push_back(&wallpaper);
    }
    return result;
}

std::vector<const GameVideo*> Catalogue::gameRanking(int type) const
{
    std::vector<const GameVideo*> result;
    // Only type 1 (most watched) and type 2 (newest) are known. Any other type gives an empty
    // list.
    if (type != 1 && type != 2)
        return result;
    for (const GameVideo& video : m_gameVideos)
        result.push_back(&video);
    auto mostWatched = [](const GameVideo* a, const GameVideo* b) {
        // The id breaks ties, making each order total, so std::sort returns the same sequence
        // every time. Lower ids go first among equally watched videos, higher ids first among
        // videos made at the same time.
        return a->watchCount != b->watchCount ? a->watchCount > b->watchCount : a->id < b->id;
    };
    auto newest = [](const GameVideo* a, const GameVideo* b) {
        return a->createTime != b->createTime ? a->createTime > b->createTime : a->id > b->id;
    };
    if (type == 1)
        std::sort(result.begin(), result.end(), mostWatched);
    else
        std::sort(result.begin(), result.end(), newest);
    return result;
}

std::vector<const GameVideo*> Catalogue::relatedVideos(int id) const
{
    std::vector<const GameVideo*> result;
    const GameVideo* video = gameVideo(id);
    if (!video)
        return result;
    for (const GameVideo& other : m_gameVideos) {
        // Related videos share the same game, excluding the video itself, in catalogue order. An
        // unknown id gives an empty list.
        if (other.game == video->game && other.id != id)
            result.push_back(&other);
    }
    return result;
}

std::string Catalogue::coverPath(int comicId) { return "/img/cover/" + std::to_string(comicId) + ".jpg"; }
std::string Catalogue::bannerPath(int index) { return "/img/banner/" + std::to_string(index) + ".jpg"; }
std::string Catalogue::categoryIconPath(int classId) { return "/img/category/" + std::to_string(classId) + ".jpg"; }
std::string Catalogue::wallpaperPath(int id) { return "/img/wallpaper/" + std::to_string(id) + ".jpg"; }
std::string Catalogue::wallpaperSmallPath(int id) { return withSuffix(wallpaperPath(id), "-small"); }
std::string Catalogue::wallpaperLargePath(int id) { return withSuffix(wallpaperPath(id), "-large"); }
std::string Catalogue::headlineCoverPath(int id) { return "/img/headline/" + std::to_string(id) + ".jpg"; }
std::string Catalogue::headlinePicturePath(int id) { return withSuffix(headlineCoverPath(id), "-large"); }
std::string Catalogue::articlePicturePath(int id) { return "/img/article/" + std::to_string(id) + ".jpg"; }
std::string Catalogue::gameThumbPath(int id) { return "/img/game/" + std::to_string(id) + ".jpg"; }
std::string Catalogue::gameLargePath(int id) { return withSuffix(gameThumbPath(id), "-large"); }
std::string Catalogue::seriesCoverPath(int id) { return "/img/series/" + std::to_string(id) + ".jpg"; }
std::string Catalogue::gameVideoPath(int id) { return "/video/game/" + std::to_string(id) + ".mp4"; }
// The path has the same shape as the article route's pattern in ArticleRoutes.
std::string Catalogue::articlePath(int newsId) { return "/index.php/Index/zxdetail1/id/" + std::to_string(newsId) + ".html"; }

std::string Catalogue::pagePath(int comicId, int chapterNumber, int page)
{
    return "/img/page/" + std::to_string(comicId) + "/" + std::to_string(chapterNumber) + "/" + std::to_string(page) + ".jpg";
}

std::string Catalogue::episodeThumbPath(int seriesId, int episode)
{
    return "/img/episode/" + std::to_string(seriesId) + "/" + std::to_string(episode) + ".jpg";
}

std::string Catalogue::episodeVideoPath(int seriesId, int episode)
{
    return "/video/anime/" + std::to_string(seriesId) + "/" + std::to_string(episode) + ".mp4";
}

std::optional<ImageSpec> Catalogue::imageSpec(const std::string& key) const
{
    // A key is "<kind>/<n>[/<n>...]" with an optional "-small" or "-large" on the last number.
    std::size_t slash = key.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    std::string kind = key.substr(0, slash);
    std::string rest = key.substr(slash + 1);
    std::string variant;
    for (const char* suffix : {"-small", "-large"}) {
        std::string text(suffix);
        // The suffix must be strictly shorter than the rest, so a bare "-large" is not taken as a
        // variant. Both suffixes are tried in turn.
        if (rest.size() > text.size() && rest.compare(rest.size() - text.size(), text.size(), text) == 0) {
            variant = text;
            rest.resize(rest.size() - text.size());
        }
    }
    std::vector<int> numbers;
    std::size_t start = 0;
    // The numbers are split on "/". An empty piece, such as from a trailing slash or an empty
    // rest, fails the parse and rejects the whole key.
    while (start <= rest.size()) {
        std::size_t end = rest.find('/', start);
        std::optional<int> number = parsePositive(rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (kind == "wallpaper") {
        // A wallpaper key needs exactly one number. Passing 0 otherwise makes findById fail.
        const Wallpaper* wallpaper = findById(m_wallpapers, numbers.size() == 1 ? numbers[0] : 0);
        if (!wallpaper)
            return std::nullopt;
        ImageKind imageKind = variant == "-small" ? ImageKind::WallpaperSmall
            : variant == "-large"                 ? ImageKind::WallpaperLarge
                                                  : ImageKind::Wallpaper;
        // The height is width * 16 / 9: 270x480 for small, 540x960 for the default and 720x1280
        // for large.
        int width = variant == "-small" ? 270 : variant == "-large" ? 720 : 540;
        return ImageSpec{imageKind, width, width * 16 / 9, Random::mix(m_seed, 7, numbers[0]), numbers[0]};
    }
    // Only wallpapers have a small variant, so "-small" on any other kind is refused.
    if (variant == "-small")
        return std::nullopt;
    bool large = variant == "-large";
    // Comic pictures have no large variant. A "-large" key of a comic kind falls through and is
    // refused by the news and video helpers.
    if (auto drawing = comicImageSpec(kind, numbers); drawing && !large)
        return drawing;
    if (auto drawing = newsImageSpec(kind, numbers, large))
        return drawing;
    return videoImageSpec(kind, numbers, large);
}

std::optional<ImageSpec> Catalogue::comicImageSpec(const std::string& kind, const std::vector<int>& numbers) const
{
    if (kind == "cover" && numbers.size() == 1 && comic(numbers[0]))
        return ImageSpec{ImageKind::Cover, 300, 400, Random::mix(m_seed, 1, numbers[0]), numbers[0]};
    // The lower bound comes from parsePositive. The upper bound allows banner numbers 1 through
    // the number of banners.
    if (kind == "banner" && numbers.size() == 1 && static_cast<std::size_t>(numbers[0]) <= m_banners.size())
        return ImageSpec{ImageKind::Banner, 750, 450, Random::mix(m_seed, 2, numbers[0]), numbers[0]};
    if (kind == "category" && numbers.size() == 1) {
        for (const Category& category : m_categories) {
            if (category.id == numbers[0])
                return ImageSpec{ImageKind::CategoryIcon, 200, 200, Random::mix(m_seed, 3, numbers[0]), numbers[0]};
        }
    }
    if (kind == "page" && numbers.size() == 3) {
        const Comic* found = comic(numbers[0]);
        const Chapter* chapter = found ? found->chapterByNumber(numbers[1]) : nullptr;
        // Page numbers count from 1 up to the number of pages in the chapter. The seed mixes the
        // comic and chapter first, then the page, so each page of each chapter draws differently.
        if (!chapter || static_cast<std::size_t>(numbers[2]) > chapter->pages.size())
            return std::nullopt;
        const PageImage& page = chapter->pages[static_cast<std::size_t>(numbers[2] - 1)];
        // The page's own number goes to the big footer label, and the chapter's order goes to the
        // small one.
        return ImageSpec{ImageKind::Page, page.width, page.height, Random::mix(m_seed, Random::mix(4, numbers[0], numbers[1]), numbers[2]),
            page.page, chapter->order};
    }
    return std::nullopt;
}

std::optional<ImageSpec> Catalogue::newsImageSpec(const std::string& kind, const std::vector<int>& numbers, bool large) const
{
    // Both news kinds take the same seed, tag 5 with the headline id, so a headline's cover and
    // its large picture differ only in size.
    if (numbers.size() != 1 || !headline(numbers[0]))
        return std::nullopt;
    std::uint64_t seed = Random::mix(m_seed, 5, numbers[0]);
    if (kind == "headline")
        return large ? ImageSpec{ImageKind::HeadlinePicture, 800, 500, seed, numbers[0]}
                     : ImageSpec{ImageKind::HeadlineCover, 400, 250, seed, numbers[0]};
    // Article pictures have no large variant, so "-large" on them gives nullopt.
    if (kind == "article" && !large)
        return ImageSpec{ImageKind::ArticlePicture, 640, 360, seed, numbers[0]};
    return std::nullopt;
}

std::optional<ImageSpec> Catalogue::videoImageSpec(const std::string& kind, const std::vector<int>& numbers, bool large) const
{
    if (kind == "game" && numbers.size() == 1 && gameVideo(numbers[0])) {
        std::uint64_t seed = Random::mix(m_seed, 8, numbers[0]);
        return large ? ImageSpec{ImageKind::GameLarge, 640, 360, seed, numbers[0]}
                     : ImageSpec{ImageKind::GameThumb, 320, 180, seed, numbers[0]};
    }
    // From here on, only game pictures have a large variant, so a large key of any other kind is
    // refused.
    if (large)
        return std::nullopt;
    if (kind == "series" && numbers.size() == 1 && series(numbers[0]))
        return ImageSpec{ImageKind::SeriesCover, 300, 300, Random::mix(m_seed, 9, numbers[0]), numbers[0]};
    if (kind == "episode" && numbers.size() == 2) {
        const AnimeSeries* found = series(numbers[0]);
        // Episode numbers run from 1 to the series' episode count. The seed mixes tag 10 with the
        // series id, then the episode number.
        if (found && static_cast<std::size_t>(numbers[1]) <= found->episodes.size())
            return ImageSpec{ImageKind::EpisodeThumb, 320, 180, Random::mix(m_seed, Random::mix(10, numbers[0]), numbers[1]), numbers[1]};
    }
    return std::nullopt;
}

} // namespace contentserver
