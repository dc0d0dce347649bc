/*
 * Fixed word lists that the catalogue generator picks from and joins into names, introductions,
 * news texts and video titles. The two size lists set how many comics each category gets and how
 * many videos each game gets. Changing any list changes the catalogue a given seed produces.
 */
#pragma once

#include <string>
#include <vector>

// The vocabulary from which the demo catalogue's Chinese texts are put together.
namespace contentserver::words {

// Category ids are positions here plus 1. kComicsPerCategory needs one entry per category, and its
// sizes must add up to at least the generator's 96 comics.
inline const std::vector<std::string> kCategories = {
    "热血", "恋爱", "校园", "搞笑", "冒险", "悬疑", "科幻", "古风", "奇幻", "治愈"};
// Comics per category, in the order above; uneven so that some categories fill several pages.
inline const std::vector<int> kComicsPerCategory = {26, 14, 10, 8, 8, 8, 7, 6, 5, 4};

// 24 heads times 20 tails give 480 comic names. The product must stay at or above the comic count,
// and the joined names must stay distinct.
inline const std::vector<std::string> kTitleHeads = {
    "星辰", "龙骑", "月影", "剑心", "风铃", "雪国", "夜行", "火焰", "少年", "灵猫", "魔法", "时光",
    "天空", "深海", "樱花", "王者", "幻梦", "灵狐", "神木", "青鸟", "白夜", "银河", "赤瞳", "紫电"};
inline const std::vector<std::string> kTitleTails = {
    "之歌", "传说", "物语", "少女", "战记", "学园", "日记", "契约", "旅人", "王座",
    "之心", "猎人", "奇谭", "守护者", "使徒", "计划", "迷宫", "协奏曲", "食堂", "侦探社"};

// 12 surnames times 10 given names allow 120 authors. kAuthorCount must stay at most that, because
// the generator keeps drawing until it has that many distinct names.
inline const std::vector<std::string> kSurnames = {"林", "陈", "张", "王", "李", "周", "吴", "苏", "叶", "沈", "唐", "顾"};
inline const std::vector<std::string> kGivenNames = {"小雨", "一鸣", "青", "墨白", "子轩", "晓", "夏夏", "北辰", "安然", "若溪"};
inline constexpr int kAuthorCount = 30;

inline const std::vector<std::string> kRegions = {"中国大陆", "日本", "韩国", "港台"};
inline const std::vector<std::string> kStates = {"连载中", "已完结"};

inline const std::vector<std::string> kPlaces = {"海边小镇", "浮空之城", "古老王国", "未来都市", "山间书院", "雪原村落"};
inline const std::vector<std::string> kHeroes = {"平凡的高中生", "失忆的剑士", "落魄的公主", "天才少年侦探", "见习魔法师", "流浪的画师"};
inline const std::vector<std::string> kItems = {"神秘的怀表", "会说话的猫", "古老的契约书", "一把断剑", "星空地图", "遗失的日记"};
inline const std::vector<std::string> kEvents = {"冒险", "战争", "阴谋", "奇遇", "考验", "恋爱事件"};
inline const std::vector<std::string> kSecrets = {"家族", "王国", "学园", "古代遗迹", "星空", "记忆"};
inline const std::vector<std::string> kJourneys = {"热血", "温暖", "惊险", "欢乐", "感人", "奇妙"};

inline const std::vector<std::string> kChapterNames = {
    "初遇", "约定", "风起", "暗涌", "决战前夜", "重逢", "秘密", "新的旅程", "背叛", "觉醒",
    "星光", "守护", "雨夜", "誓言", "迷途", "黎明", "逆转", "归来", "羁绊", "终章"};

inline const std::vector<std::string> kNewsSources = {"动漫资讯站", "二次元日报", "漫友周刊", "次元观察"};
inline const std::vector<std::string> kNewsTypes = {"动漫", "游戏", "周边", "业界", "影视"};
inline const std::vector<std::string> kCities = {"上海", "北京", "广州", "成都", "杭州", "东京"};
inline const std::vector<std::string> kNewsHooks = {"剧情迎来大反转", "人气角色回归", "读者直呼太好哭", "新角色首次登场", "连载突破百话"};
inline const std::vector<std::string> kExhibitions = {"动漫游戏展", "漫画嘉年华", "同人创作展", "声优见面会"};
inline const std::vector<std::string> kStudios = {"晨曦动画", "青空工作室", "极光映画", "白鹭动画"};
inline const std::vector<std::string> kNewsSentences = {
    "据官方消息，本次活动吸引了大量读者的关注。",
    "作者在采访中表示，故事的后半部分将会更加精彩。",
    "不少粉丝在社交平台上分享了自己的感想。",
    "业内人士认为，这部作品的成功并非偶然。",
    "制作团队透露，新的篇章已经在紧张的准备之中。",
    "活动现场人头攒动，周边商品很快被抢购一空。",
    "这一消息发布后，迅速登上了热门话题榜。",
    "编辑部将持续关注后续动态，敬请期待。",
    "读者们纷纷留言，期待角色们的下一次冒险。",
    "据悉，相关的动画改编计划也在洽谈之中。"};

// kVideosPerGame holds one size per game in this list, adding up to the generator's 80 videos; a
// video's game index picks its name here.
inline const std::vector<std::string> kGames = {"星海战歌", "龙骑纷争", "秘境卡牌", "灯塔守卫", "方块原野", "纸符物语", "城堡突袭", "雾港枪火"};
// Videos per game, in the order above; the first game has enough for several pages of related videos.
inline const std::vector<int> kVideosPerGame = {24, 12, 10, 8, 8, 7, 6, 5};
inline const std::vector<std::string> kVideoTopics = {"五杀集锦", "新手攻略", "上分技巧", "搞笑时刻", "版本解读", "职业联赛回顾", "隐藏彩蛋", "极限操作"};

// 10 heads times 8 tails give 80 series names; the generator shuffles them and uses the first 30.
inline const std::vector<std::string> kSeriesHeads = {"魔法", "星之", "机甲", "妖怪", "樱花", "银翼", "猫咪", "勇者", "深夜", "夏日"};
inline const std::vector<std::string> kSeriesTails = {"少女", "学园", "物语", "大冒险", "食堂", "侦探", "骑士团", "旅行记"};
inline const std::vector<std::string> kEpisodeNames = {"开端", "相遇", "试炼", "夏日祭", "风暴", "告白", "真相", "出发", "约定之地", "最终话前篇"};

// Indexed by wallpaper class id minus 1, for classes 1 and 2.
inline const std::vector<std::string> kWallpaperClasses = {"动漫壁纸", "游戏壁纸"};

} // namespace contentserver::words
