#pragma once

#include "data/LKCollectionManager.h"
#include "data/LKComicModel.h"
#include "data/LKHistoryManager.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace storetest {

// Every test runs in an environment of its own: a fresh home, and shared stores made over the
// files of that home.
class StoreTest : public testing::Test {
protected:

    // Drops the shared stores; the next shareDefault() reopens the same files, as after a restart.
    static void restart()
    {
        LKHistoryManager::resetShared();
        LKCollectionManager::resetShared();
    }

    testsupport::TestEnvironment m_environment;
};

inline std::shared_ptr<LKComicModel> comic(const std::string& id, const std::string& name,
                                           std::optional<std::string> order = std::nullopt)
{
    auto model = std::make_shared<LKComicModel>();
    model->setComic_id(id);
    model->setName(name);
    model->setIcon("http://127.0.0.1/cover/" + id + ".jpg");
    model->setAuthor("作者" + id);
    model->setTheme("热血");
    model->setRegion("日本");
    model->setRanking("10");
    model->setIntroduction("简介");
    model->setState("连载中");
    model->setOrder(std::move(order));
    return model;
}

// "id:name" for each record, in the order given, to compare whole tables at once.
inline std::string rows(const std::vector<std::shared_ptr<LKComicModel>>& models)
{
    std::string out;
    for (const auto& model : models) {
        out += (out.empty() ? "" : " ") + model->comic_id().value_or("nil") + ":" + model->name().value_or("nil");
    }
    return out;
}

} // namespace storetest
