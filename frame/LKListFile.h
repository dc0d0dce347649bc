#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"

#include <memory>

// The interface file of a list screen: one grid or table filling the screen's view and
// following its size (the bookshelf resizes the view of a list it embeds), clear so that the
// screen's background shows through, answering to the screen as its data source and delegate,
// and handed to the screen through its setter. Register it as
// `ui::NibRegistration file(name, LKListFile::grid<Screen>);`.
class LKListFile {
public:
    template <class Screen>
    static std::shared_ptr<ui::View> grid(ui::ViewController* owner)
    {
        auto root = screenRoot();
        auto grid = std::make_shared<ui::CollectionView>(root->bounds());
        grid->setAlwaysBounceVertical(true);
        fill(*root, grid);
        if (auto* screen = dynamic_cast<Screen*>(owner)) {
            screen->setCollectionView(grid);
            answerTo(*screen, *grid);
        }
        return root;
    }

    template <class Screen>
    static std::shared_ptr<ui::View> table(ui::ViewController* owner)
    {
        auto root = screenRoot();
        auto table = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Plain);
        fill(*root, table);
        if (auto* screen = dynamic_cast<Screen*>(owner)) {
            screen->setTableView(table);
            answerTo(*screen, *table);
        }
        return root;
    }

private:
    template <class Screen, class List>
    static void answerTo(Screen& screen, List& list)
    {
        auto self = screen.template sharedAs<Screen>();
        list.setDataSource(self);
        list.setDelegate(self);
    }

    static std::shared_ptr<ui::View> screenRoot();
    static void fill(ui::View& root, const std::shared_ptr<ui::ScrollView>& list);
};
