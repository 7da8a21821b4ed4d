#pragma once
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "ScreensFixture.h"
#include "platform/net/UrlService.h"

// The start-up chain from the facade's callback to the main menu, over files in a folder:
// an empty shared zip, one course and a text file.
class StartupFixture : public ScreensFixture {
protected:
    static void write(const std::filesystem::path& p, const std::string& text) {
        std::ofstream out(p, std::ios::binary);
        out << text;
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScreensFixture::SetUp());
        // The chain opens the saved progress itself, in the data folder of the environment.
        persistent.reset();
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        assets = dir / "assets";
        std::filesystem::create_directories(assets);
        // An archive without entries: the store completes at the end of its walk.
        write(assets / "gfx.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
        write(assets / "level_config.xml",
              "<levels><config/><level id=\"A01\" descr=\"One\"><medals><g time=\"30\"/><s time=\"40\"/>"
              "<b time=\"50\"/></medals><environment>desert</environment></level></levels>");
        write(assets / "copy_cn.xml", "<text><text id=\"caption_level\"><![CDATA[Courses]]></text></text>");
        urls = std::make_unique<plat::UrlService>(scheduler);
        urls->mount("assets/", assets.string());
        GameServices::setUrlService(urls.get());
        LevelData::resetForTests();
    }
    void TearDown() override {
        GameServices::setUrlService(nullptr);
        urls.reset();
        AssetsZipDispenser::resetForTests();
        Localization::resetForTests();
        unsetenv("XDG_DATA_HOME");
        ScreensFixture::TearDown();
    }

    // One start with the facade's flag; false when it neither finished nor failed.
    bool start(bool mute) {
        root->ready.connect([this] { done = true; });
        root->failed.connect([this](const std::string&) { done = true; });
        root->init(mute);
        for (int i = 0; i < 300 && !done; ++i) {
            clock.advance(33);
            urls->pump();
            scheduler.waitForWork(1000);
            scheduler.dispatch();
        }
        return done;
    }

    // A new root for a further start in the same test.
    void newRoot() {
        stage->removeChildren();
        root = std::make_shared<TorvexBrovik>();
        stage->addChild(root);
        TorvexBrovik::resetForTests();
        LevelData::resetForTests();
        AssetsZipDispenser::resetForTests();
        done = false;
    }

    std::filesystem::path assets;
    std::unique_ptr<plat::UrlService> urls;
    bool done = false;
};
