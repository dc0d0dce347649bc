#pragma once

#include "frame/LKViewController.h"
#include "platform/kit/SocialShareSheet.h"
#include "platform/kit/VideoPlayerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"

#include <memory>
#include <optional>
#include <string>

// The design both video players share: the player view under the navigation view (16:9, the
// full width), a list of other videos under it whose rows play in the same player on a tap, a
// share button for the playing video, and rotation while the screen lives: in landscape the
// navigation view hides and the player takes the top of the screen. The two screens differ in
// their rows (what they are handed, row height, row cell), which they give through the
// virtual calls below. Both are made in code.
class LKVideoPlayerScreen : public LKViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public kit::SocialShareSheetDelegate {
public:
    static constexpr const char* kCellIdentifier = "cell";
    static constexpr double kPlayerAspect = 0.5625;
    static constexpr double kShareButtonSide = 30;
    static constexpr const char* kShareTextFormat = "我正在使用麓岩漫画看[%s]";
    static constexpr const char* kSinaTextFormat = "我正在使用麓岩漫画看[%s]---%u";
    // The title fills the first placeholder, the link the second; built whole, never cut.
    static constexpr const char* kShareTitleWord = "%s";
    static constexpr const char* kSinaLinkWord = "%u";

    ~LKVideoPlayerScreen() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;

    void initUI();
    void shareButtonAction();
    void didFinishShare(const kit::SocialShareResponse& response) override;

    // ---- Properties.
    const std::shared_ptr<kit::VideoPlayerView>& playerView() const { return m_playerView; }
    // The URL of the video played first; later plays leave it as it is.
    const std::string& videoURL() const { return m_videoURL; }
    void setVideoURL(std::string url) { m_videoURL = std::move(url); }
    // The list under the player, made on the first read and owned by the screen's view.
    std::shared_ptr<ui::TableView> tableView();

    // ---- Table.
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The player's frame for a screen width: right under the navigation view, or at the top
    // edge in landscape.
    static ui::Rect playerFrame(double screenWidth, bool landscape);

protected:
    struct Video {
        std::string title;
        std::string url;
    };

    LKVideoPlayerScreen(double rowHeight, std::string cellNibName);

    // The video played when the screen opens; nothing for an empty list.
    virtual std::optional<Video> firstVideo() const = 0;
    // The video of a row; nothing for a row the list no longer holds.
    virtual std::optional<Video> videoAt(int row) const = 0;
    virtual int rowCount() const = 0;

private:
    void play(const Video& video);
    std::string currentTitle() const;

    double m_rowHeight;
    std::string m_cellNibName;
    std::shared_ptr<kit::VideoPlayerView> m_playerView;
    std::string m_videoURL;
    std::weak_ptr<ui::TableView> m_tableView;
};
