#include "AccountScreenTest.h"

#include "account/LKContactSettingKeys.h"
#include "account/LKSettingController.h"

namespace {

using accounttest::AccountScreenTest;

// Splits on '\n' and keeps empty lines: "a\n\nb" gives three lines, a trailing newline gives a
// final empty line, and empty text gives one empty line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        // On the last piece end is npos, so the length overshoots and substr takes the rest of the
        // text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

class AboutScreenTest : public AccountScreenTest {
protected:
    // finishTransition lets the push finish, so the pushed screen is the navigation's top before
    // it is read.
    std::shared_ptr<LKSettingController> showAbout()
    {
        showMe();
        tapView(*me->setting());
        finishTransition();
        return navigation->topViewController()->sharedAs<LKSettingController>();
    }
};

TEST_F(AboutScreenTest, TheAboutTextHasItsSixLinesWithTheContactsOfTheSettings)
{
    using foundation::Settings;
    Settings::shared().set(LKContactSettingKeys::kOfficialWebsite, "http://www.example.test");
    Settings::shared().set(LKContactSettingKeys::kContactEmail, "hello@example.test");
    Settings::shared().set(LKContactSettingKeys::kOfficialWeibo, "漫画君");
    Settings::shared().set(LKContactSettingKeys::kQQGroupFirst, "111");
    // The second group is the word WEBSITE, so the last line shows that an inserted value is kept
    // as it is and not filled in a second time.
    Settings::shared().set(LKContactSettingKeys::kQQGroupSecond, "WEBSITE");
    auto about = showAbout();
    ASSERT_TRUE(about);
    EXPECT_EQ(about->navigationTitle()->text(), "设置");
    auto lines = linesOf(about->aboutUS()->text());
    ASSERT_EQ(lines.size(), 6u);
    // An rfind starting at 0 is a prefix check; the next line checks the suffix.
    EXPECT_EQ(lines[0].rfind("海量漫画新资源，新番更新抢先看：", 0), 0u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - std::string("追番必备！").size()), "追番必备！");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "官方网站：http://www.example.test");
    EXPECT_EQ(lines[3], "邮箱地址：hello@example.test");
    // The screen puts an @ before the stored name.
    EXPECT_EQ(lines[4], "官方微博：@漫画君");
    EXPECT_EQ(lines[5], "交  流  群：①群111 ②群WEBSITE") << "a value is never filled again";
    EXPECT_EQ(about->aboutUS()->numberOfLines(), 0);
    EXPECT_EQ(about->aboutCopyRight()->backgroundColor(), LKColors::brandRed());
    snapshot("about.png");
}

TEST_F(AboutScreenTest, TheDisclaimerSheetHasOneActionThatClosesIt)
{
    auto about = showAbout();
    tapView(*about->aboutCopyRight());
    auto* shown = sheet();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->alertTitle(), "免责声明");
    ASSERT_TRUE(shown->attributedTitle());
    EXPECT_EQ(shown->attributedTitle()->text, "免责声明");
    ASSERT_TRUE(shown->attributedTitle()->font);
    EXPECT_EQ(shown->attributedTitle()->font->pointSize(), 20);
    EXPECT_EQ(shown->view()->tintColor(), LKColors::brandRed());
    const std::string message = shown->message().value_or("");
    // The message opens with a newline; the rest splits into five lines, with paragraphs at
    // indexes 0, 2 and 4 and empty lines between them.
    EXPECT_EQ(message.front(), '\n');
    auto paragraphs = linesOf(message.substr(1));
    ASSERT_EQ(paragraphs.size(), 5u) << "three paragraphs apart by empty lines";
    EXPECT_EQ(paragraphs[1], "");
    EXPECT_EQ(paragraphs[3], "");
    EXPECT_NE(paragraphs[2].find("《中华人民共和国著作权法》"), std::string::npos);
    // The rights email setting, in full-width parentheses, sits inside the second paragraph.
    EXPECT_NE(paragraphs[2].find("（" + setting(LKContactSettingKeys::kRightsEmail) + "）"), std::string::npos);
    EXPECT_NE(paragraphs[4].find("（" + setting(LKContactSettingKeys::kCooperationEmail) + "）"), std::string::npos);
    EXPECT_EQ(paragraphs[4].back(), '!');
    snapshot("disclaimer.png");

    EXPECT_EQ(sheetActions(), std::vector<std::string>{"确定"});
    ASSERT_TRUE(tapSheetAction("确定"));
    EXPECT_FALSE(sheet());
}

} // namespace
