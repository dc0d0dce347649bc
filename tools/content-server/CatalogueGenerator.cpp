/*
 * Builds the demo catalogue from one seeded random stream. generate runs the make steps in a fixed
 * order, and each step fills part of the held Catalogue while drawing from the same m_random. The
 * order of the steps, and of the draws inside each step, therefore decides every value a given
 * seed produces. Comics come first because the rankings, headlines and wallpapers read their
 * names, chapters and popularity. shuffledGroups spreads the vocabulary's group sizes into
 * categories and games, and formatMinutes turns minute counts after a fixed start into the
 * server's time text. feature runs last and draws nothing, so it only renames and repages one
 * comic.
 */
#include "tools/content-server/CatalogueGenerator.h"

#include "tools/content-server/CatalogueWords.h"
#include "tools/content-server/VideoClips.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

namespace contentserver {

namespace {

// A time as the server writes it: minutes after a fixed start, "YYYY-MM-DD HH:MM:SS".
std::string formatMinutes(long minutes, bool withClock)
{
    using namespace std::chrono;
    // The day count and the clock both come from the same minute total: for the headlines' first
    // value, 273 days and 20 hours, the clock part is 1200 minutes, written as 20:00:00. Minutes
    // must not be negative, or % would give a negative clock.
    sys_days start = sys_days(year{2016} / January / 1);
    sys_days day = start + days(minutes / (24 * 60));
    year_month_day date(day);
    long clock = minutes % (24 * 60);
    // The longest text, with the clock, is 19 characters, so 32 leaves room for the terminator.
    char text[32];
    if (withClock) {
        std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:00", static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock / 60, clock % 60);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    }
    return text;
}

std::vector<int> sequence(int count)
{
    // Ids 1..count in order; sequence(4) gives 1, 2, 3, 4.
    std::vector<int> result(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        result[static_cast<std::size_t>(i)] = i + 1;
    return result;
}

// Spreads group numbers over count slots, as many of each as `sizes` says, in random order.
std::vector<int> shuffledGroups(Random& random, const std::vector<int>& sizes)
{
    // Group numbers are 0-based, so sizes {2, 1} give 0, 0, 1 before the shuffle. Callers index
    // the result up to their item count, so the sizes must add up to at least that count.
    std::vector<int> groups;
    for (std::size_t group = 0; group < sizes.size(); ++group)
        groups.insert(groups.end(), static_cast<std::size_t>(sizes[group]), static_cast<int>(group));
    random.shuffle(groups);
    return groups;
}

} // namespace

Catalogue CatalogueGenerator::generate(unsigned seed, const std::optional<FeaturedComic>& featured)
{
    CatalogueGenerator generator(seed);
    // Each step draws from m_random in turn, so reordering steps, or draws within a step, changes
    // everything generated after it for the same seed. Categories and comics must come before the
    // orders, headlines and wallpapers that read them.
    generator.makeCategories();
    generator.makeComics();
    generator.makeOrders();
    generator.makeHeadlines();
    generator.makeWallpapers();
    generator.makeGameVideos();
    generator.makeAnimeSeries();
    // Last, so the rest of the catalogue is the same with or without it.
    if (featured)
        generator.feature(*featured);
    return std::move(generator.m_catalogue);
}

void CatalogueGenerator::feature(const FeaturedComic& featured)
{
    // Only the first kHomeSectionSize boutique ids, the home page's first section, are searched
    // for a comic with at least kFeaturedChapters chapters; ids are 1-based, hence comicId - 1.
    const std::vector<int>& shown = m_catalogue.m_boutiqueOrder;
    auto limit = shown.begin() + static_cast<std::ptrdiff_t>(std::min(shown.size(), Catalogue::kHomeSectionSize));
    auto id = std::find_if(shown.begin(), limit, [&](int comicId) {
        return m_catalogue.m_comics[static_cast<std::size_t>(comicId - 1)].chapters.size() >= kFeaturedChapters;
    });
    // With no comic long enough, the first boutique comic is used whatever its chapter count;
    // makeOrders always stores 40 boutique ids, so front() exists.
    Comic& comic = m_catalogue.m_comics[static_cast<std::size_t>((id != limit ? *id : shown.front()) - 1)];
    // Only the first 《old name》 in the introduction is replaced; headline and wallpaper titles
    // made earlier keep the old name.
    std::string oldTitle = "《" + comic.name + "》";
    if (auto at = comic.introduction.find(oldTitle); at != std::string::npos)
        comic.introduction.replace(at, oldTitle.size(), "《" + featured.name + "》");
    comic.name = featured.name;
    comic.author = featured.author;
    // Zero or below keeps the generated pages; otherwise every chapter gets exactly chapterPages
    // pages of 800 x 1200, numbered from 1.
    if (featured.chapterPages <= 0)
        return;
    for (Chapter& chapter : comic.chapters) {
        chapter.pages.clear();
        for (int page = 1; page <= featured.chapterPages; ++page)
            chapter.pages.push_back(PageImage{page, kPageWidth, kOrdinaryPageHeight});
    }
}

CatalogueGenerator::CatalogueGenerator(unsigned seed)
    : m_random(Random::mix(seed))
{
    // The catalogue keeps the caller's seed, while the stream starts from Random::mix of it.
    m_catalogue.m_seed = seed;
    m_catalogue.m_boutiqueTitle = "精品推荐";
    m_catalogue.m_rankingTitle = "人气排行";
    m_catalogue.m_newTitle = "最新上架";
}

void CatalogueGenerator::makeCategories()
{
    // Category ids are 1-based positions in kCategories, which makeComic relies on when it looks
    // up a theme by classId - 1.
    for (std::size_t i = 0; i < words::kCategories.size(); ++i)
        m_catalogue.m_categories.push_back(Category{static_cast<int>(i) + 1, words::kCategories[i]});
}

void CatalogueGenerator::makeComics()
{
    // Every head joined with every tail gives 480 distinct names, since the heads are all two
    // characters long. After the shuffle, the first kComicCount names are used, one per comic.
    std::vector<std::string> names;
    for (const std::string& head : words::kTitleHeads) {
        for (const std::string& tail : words::kTitleTails)
            names.push_back(head + tail);
    }
    m_random.shuffle(names);

    std::set<std::string> authorSet;
    // Draws until there are kAuthorCount distinct names. The set drops duplicates and sorts them,
    // so the list is shuffled again to undo the sorted order.
    while (authorSet.size() < static_cast<std::size_t>(words::kAuthorCount))
        authorSet.insert(m_random.pick(words::kSurnames) + m_random.pick(words::kGivenNames));
    std::vector<std::string> authors(authorSet.begin(), authorSet.end());
    m_random.shuffle(authors);

    // One group per comic, taken from kComicsPerCategory, whose sizes add up to 96, the comic
    // count; the class id is the group number plus 1.
    std::vector<int> classes = shuffledGroups(m_random, words::kComicsPerCategory);
    for (int id = 1; id <= kComicCount; ++id) {
        std::size_t index = static_cast<std::size_t>(id - 1);
        // The first authors write several comics, so that a search by author finds more than one.
        const std::string& author = authors[m_random.chance(50) ? index % 6 : index % authors.size()];
        m_catalogue.m_comics.push_back(makeComic(id, names[index], author, classes[index] + 1));
    }
}

Comic CatalogueGenerator::makeComic(int id, const std::string& name, const std::string& author, int classId)
{
    Comic comic;
    comic.id = id;
    comic.name = name;
    comic.author = author;
    comic.classId = classId;
    comic.theme = words::kCategories[static_cast<std::size_t>(classId - 1)];
    comic.region = m_random.pick(words::kRegions);
    comic.state = m_random.pick(words::kStates);
    comic.popularity = m_random.range(10000, 9999999);
    comic.collections = m_random.range(100, 200000);
    // The introduction begins with the name in 《》, which is what feature finds and replaces.
    comic.introduction = makeIntroduction(name);
    comic.chapters = makeChapters(id);
    return comic;
}

std::string CatalogueGenerator::makeIntroduction(const std::string& name)
{
    std::string text = "《" + name + "》讲述了在" + m_random.pick(words::kPlaces) + "，" + m_random.pick(words::kHeroes)
        + "意外得到了" + m_random.pick(words::kItems) + "，从此卷入一场改变命运的" + m_random.pick(words::kEvents) + "。";
    text += "主人公与伙伴们一路同行，逐渐揭开了" + m_random.pick(words::kSecrets) + "背后的真相。";
    if (m_random.chance(60))
        text += "这是一个关于勇气与成长的故事，也是一段" + m_random.pick(words::kJourneys) + "的旅程。";
    return text;
}

std::vector<Chapter> CatalogueGenerator::makeChapters(int comicId)
{
    std::vector<Chapter> chapters;
    // Between 1 and 40 chapters. A chapter's number is comicId * 100 + order, so comic 7's third
    // chapter is 703; with at most 40 chapters, no two comics share a number.
    int count = m_random.range(1, 40);
    for (int order = 1; order <= count; ++order) {
        Chapter chapter;
        chapter.order = order;
        chapter.number = comicId * 100 + order;
        chapter.title = "第" + std::to_string(order) + "话 " + m_random.pick(words::kChapterNames);
        int pages = m_random.range(10, 40);
        for (int page = 1; page <= pages; ++page) {
            // Mostly ordinary pages, some tall strips, a few short and wide ones.
            int roll = m_random.range(1, 100);
            // Rolls up to 60 give ordinary 1200-high pages, 61 to 75 give 2400, 76 to 85 give 1000
            // and 86 to 95 give 1600; the rest give 600. The width is always 800.
            int height = roll <= 60 ? kOrdinaryPageHeight : roll <= 75 ? 2400 : roll <= 85 ? 1000 : roll <= 95 ? 1600 : 600;
            chapter.pages.push_back(PageImage{page, kPageWidth, height});
        }
        chapters.push_back(std::move(chapter));
    }
    return chapters;
}

void CatalogueGenerator::makeOrders()
{
    const std::vector<Comic>& comics = m_catalogue.m_comics;
    std::vector<int> ids = sequence(kComicCount);
    m_random.shuffle(ids);
    // The first 40 ids of one shuffle become the boutique order, and its first five are also the
    // banners, indexed 1 to 5.
    m_catalogue.m_boutiqueOrder.assign(ids.begin(), ids.begin() + 40);
    for (int index = 1; index <= 5; ++index)
        m_catalogue.m_banners.push_back(Banner{index, ids[static_cast<std::size_t>(index - 1)]});

    // A second shuffle of the same list gives the newest order, which covers all 96 comics.
    m_random.shuffle(ids);
    m_catalogue.m_newestOrder = ids;

    // Returns all ids sorted by descending score. stable_sort keeps tied comics in ascending id,
    // for example those with equal chapter counts.
    auto sortedBy = [&](auto score) {
        std::vector<int> order = sequence(kComicCount);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return score(comics[static_cast<std::size_t>(a - 1)]) > score(comics[static_cast<std::size_t>(b - 1)]);
        });
        return order;
    };
    // One monthly figure per comic, indexed by id - 1. The figures are drawn after the newest
    // shuffle and used only for the second ranking order.
    std::vector<long> monthly;
    for (int i = 0; i < kComicCount; ++i)
        monthly.push_back(m_random.range(1000, 500000));
    // The first and fourth orders both sort by popularity, so they hold the same ids in the same
    // order.
    m_catalogue.m_rankingOrders[0] = sortedBy([](const Comic& c) { return c.popularity; });
    m_catalogue.m_rankingOrders[1] = sortedBy([&](const Comic& c) { return monthly[static_cast<std::size_t>(c.id - 1)]; });
    m_catalogue.m_rankingOrders[2] = sortedBy([](const Comic& c) { return static_cast<long>(c.chapters.size()); });
    // The bookshelf's ranking (排行), like the home page's, shows each comic's popularity on its
    // row, so it is ordered by that too.
    m_catalogue.m_rankingOrders[3] = sortedBy([](const Comic& c) { return c.popularity; });
}

void CatalogueGenerator::makeHeadlines()
{
    // Newest first: the last id is the most recent, and each older one is a few hours earlier.
    long minutes = 273L * 24 * 60 + 20 * 60;
    // Ids run from 240 down and are pushed in that order, so the vector is newest first. After
    // each headline the time moves back 1 to 9 hours, at most 239 × 540 = 129060 minutes in all,
    // which keeps the minutes above zero.
    for (int id = kHeadlineCount; id >= 1; --id) {
        Headline headline;
        headline.id = id;
        headline.title = makeHeadlineTitle();
        headline.createTime = formatMinutes(minutes, true);
        headline.source = m_random.pick(words::kNewsSources);
        headline.type = m_random.pick(words::kNewsTypes);
        headline.popularity = m_random.range(50, 99999);
        // 3 to 6 paragraphs, each built from two independently picked sentences, so a paragraph
        // can repeat a sentence.
        int paragraphs = m_random.range(3, 6);
        for (int p = 0; p < paragraphs; ++p)
            headline.paragraphs.push_back(m_random.pick(words::kNewsSentences) + m_random.pick(words::kNewsSentences));
        m_catalogue.m_headlines.push_back(std::move(headline));
        minutes -= m_random.range(60, 9 * 60);
    }
}

std::string CatalogueGenerator::makeHeadlineTitle()
{
    const Comic& comic = m_random.pick(m_catalogue.m_comics);
    // One draw of 0 to 3 chooses the template, and case 3 falls to default. The templates make
    // different numbers of draws, so later headlines depend on which one was taken.
    switch (m_random.range(0, 3)) {
    case 0:
        return "《" + comic.name + "》第" + std::to_string(m_random.range(10, 120)) + "话更新，" + m_random.pick(words::kNewsHooks);
    case 1:
        return m_random.pick(words::kCities) + m_random.pick(words::kExhibitions) + "将于" + std::to_string(m_random.range(1, 12)) + "月举办";
    case 2:
        return m_random.pick(words::kStudios) + "公布《" + comic.name + "》动画化，" + m_random.pick(words::kNewsHooks);
    default:
        return comic.author + "新作《" + comic.name + "》人气突破" + std::to_string(m_random.range(2, 99)) + "万";
    }
}

void CatalogueGenerator::makeWallpapers()
{
    // One wallpaper in five is a game wallpaper (class 2), the others are comic wallpapers (class 1).
    for (int id = 1; id <= kWallpaperCount; ++id) {
        // Every fifth id is a game wallpaper: ids 5, 10, ..., 150 give 30 of class 2 and 120 of
        // class 1. classify is the class's name, looked up by classId - 1.
        int classId = id % 5 == 0 ? 2 : 1;
        const Comic& comic = m_random.pick(m_catalogue.m_comics);
        m_catalogue.m_wallpapers.push_back(Wallpaper{id, classId, comic.name + "壁纸" + std::to_string(id),
            words::kWallpaperClasses[static_cast<std::size_t>(classId - 1)]});
    }
}

void CatalogueGenerator::makeGameVideos()
{
    // A game index per video, taken from kVideosPerGame, whose sizes add up to 80, the video
    // count; related videos are those with the same index.
    std::vector<int> games = shuffledGroups(m_random, words::kVideosPerGame);
    // Dates start 200 days after the fixed start and move forward 0 to 3 whole days per video, so
    // they never decrease as the id grows; only the date is written.
    long minutes = 200L * 24 * 60;
    for (int id = 1; id <= kGameVideoCount; ++id) {
        GameVideo video;
        video.id = id;
        video.game = games[static_cast<std::size_t>(id - 1)];
        const std::string& game = words::kGames[static_cast<std::size_t>(video.game)];
        video.title = game + "：" + m_random.pick(words::kVideoTopics) + " 第" + std::to_string(m_random.range(1, 60)) + "期";
        video.createTime = formatMinutes(minutes, false);
        minutes += m_random.range(0, 3) * 24 * 60;
        // The draw is kept so that the rest of the catalogue stays as it was; the length is the served clip's.
        m_random.range(30, 1800);
        video.duration = VideoClips::durationOf(VideoClips::clipForGameVideo(id));
        char size[16];
        // The size text, such as 57.3M, comes from two draws; the largest, 180.9M, fits the
        // 16-byte buffer.
        std::snprintf(size, sizeof size, "%d.%dM", m_random.range(3, 180), m_random.range(0, 9));
        video.size = size;
        video.favCount = m_random.range(0, 5000);
        video.watchCount = m_random.range(100, 900000);
        // Some videos leave out the two optional keys, as older entries of the real list do.
        video.hasBigImage = m_random.chance(70);
        // When the draw misses, the field stays empty, which leaves the classification key out of
        // the answer.
        video.classification = m_random.chance(75) ? game : std::string();
        m_catalogue.m_gameVideos.push_back(std::move(video));
    }
}

void CatalogueGenerator::makeAnimeSeries()
{
    std::vector<std::string> names;
    for (const std::string& head : words::kSeriesHeads) {
        for (const std::string& tail : words::kSeriesTails)
            names.push_back(head + tail);
    }
    m_random.shuffle(names);
    // Episode ids continue across all series starting at 1001, because the counter is incremented
    // before use.
    int episodeId = 1000;
    for (int id = 1; id <= kSeriesCount; ++id) {
        AnimeSeries series;
        series.id = id;
        series.name = names[static_cast<std::size_t>(id - 1)];
        series.favCount = m_random.range(10, 90000);
        // Rolls 1 to 4 give 12 episodes and 5 to 7 give 24; higher rolls draw a count of 1 to 26,
        // which takes one more draw.
        int roll = m_random.range(1, 10);
        int total = roll <= 4 ? 12 : roll <= 7 ? 24 : m_random.range(1, 26);
        bool finished = m_random.chance(50);
        // update reads 全N集 when the series is finished and 更新至第N集 otherwise, where N is the
        // episode count.
        series.update = finished ? "全" + std::to_string(total) + "集" : "更新至第" + std::to_string(total) + "集";
        for (int number = 1; number <= total; ++number) {
            Episode episode;
            episode.id = ++episodeId;
            episode.number = number;
            episode.title = "第" + std::to_string(number) + "集 " + m_random.pick(words::kEpisodeNames);
            // The draw is discarded, as in makeGameVideos, so later values stay the same; the
            // duration comes from the served clip.
            m_random.range(600, 1500);
            episode.duration = VideoClips::durationOf(VideoClips::clipForEpisode(episode.id));
            episode.favCount = m_random.range(0, 3000);
            episode.watchCount = m_random.range(100, 500000);
            series.episodes.push_back(std::move(episode));
        }
        m_catalogue.m_animeSeries.push_back(std::move(series));
    }
}

} // namespace contentserver
