// A child for the kill test: writes history rows, favourites and user defaults in a loop, and
// after each write has returned prints one acknowledgement line, so that whatever it printed
// before a kill is what the files must still hold.
//
//     store-writer <home> <first index>
//
// Lines: "h <index>" (history row "h<index>"), "f <index>" (favourite "f<index>"), "d <key>
// <index>" (the default <key> set to "<index>"). It never ends by itself.

#include "data/LKCollectionManager.h"
#include "data/LKHistoryManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

void acknowledge(const std::string& line)
{
    std::string text = line + "\n";
    // Unbuffered: a line the parent reads is a write that returned.
    if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(1);
}

std::shared_ptr<LKComicModel> comic(const std::string& id)
{
    auto model = std::make_shared<LKComicModel>();
    model->setComic_id(id);
    model->setName("漫画 " + id);
    model->setIcon("http://127.0.0.1/cover/" + id + ".jpg");
    model->setAuthor("作者");
    model->setTheme("热血");
    model->setRegion("日本");
    model->setRanking("10");
    model->setIntroduction(std::string(200, 'x'));
    model->setState("连载中");
    model->setOrder("3");
    return model;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    foundation::RunLoop::main(); // this thread is the main thread
    foundation::Sandbox::setHome(argv[1]);
    foundation::Sandbox::ensureDirectories();
    for (long index = std::atol(argv[2]);; ++index) {
        std::string number = std::to_string(index);
        if (!LKHistoryManager::shareDefault().replaceModel(comic("h" + number))) return 3;
        acknowledge("h " + number);
        if (!LKCollectionManager::shareDefault().insertModel(comic("f" + number))) return 4;
        acknowledge("f " + number);
        std::string key = "key" + std::to_string(index % 16);
        foundation::UserDefaults::standard().setString(key, number);
        acknowledge("d " + key + " " + number);
    }
}
