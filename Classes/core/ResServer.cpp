// The version check, the login bonus and the hand-over; the download and unpacking of the
// archives are in ResServerUpdate.cpp.
#include "ResServer.h"

#include "AgreementLayer.h"
#include "AppUpdateLayer.h"
#include "Popup.h"
#include "ResManage.h"
#include "ResServerApp.h"
#include "ServerConfig.h"
#include "Sound.h"
#include "UD.h"

#include "engine/base/Log.h"
#include "engine/network/Downloader.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/platform/JsonReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

using namespace engine;
using resserver::kApp;

namespace {

// The one reader of the answer's scalar members: a string as it is, anything else "".
std::string memberText(const rapidjson::Value& object, const char* name)
{
    if (!object.IsObject())
        return "";
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString())
        return "";
    // The length goes along with the pointer, so a text with an escaped NUL inside is not cut
    // there.
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// An element that is not a string keeps its place as "", so the size still counts every element:
// ["a", 5] gives {"a", ""}. Such an empty name is turned away later by isSafeArchiveName, which
// ends the update in the popup.
std::vector<std::string> memberTexts(const rapidjson::Value& object, const char* name)
{
    std::vector<std::string> texts;
    if (!object.IsObject())
        return texts;
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsArray())
        return texts;
    for (const rapidjson::Value& element : it->value.GetArray())
        texts.push_back(element.IsString() ? std::string(element.GetString(), element.GetStringLength()) : "");
    return texts;
}

// The start-up hub under the running scene, if it is there.
ResManage* runningHub()
{
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    for (Node* child : scene->getChildren())
        if (auto* hub = dynamic_cast<ResManage*>(child))
            return hub;
    return nullptr;
}

} // namespace

ResServer* ResServer::create()
{
    auto* layer = new ResServer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The downloader goes with the layer; its pending callbacks never run after that.
ResServer::~ResServer() = default;

bool ResServer::init()
{
    if (!Layer::init())
        return false;
    mDownloader.reset();
    mCheckFinished = false;
    mZipCount = 0;
    mZipIndex = 0;
    mZipNames.clear();
    mProgressValue = 0;

    const Size visible = Director::getInstance()->getVisibleSize();
    Popup::addCover(this, 0);

    // The three meter pictures stay hidden until dlResourceDo shows them by name, so a start
    // without a download has only the text line.
    Sprite* meterBG = Sprite::create("loading/loading_meter.png");
    meterBG->setPosition(visible.width / 2, 85);
    meterBG->setVisible(false);
    addChild(meterBG, 0, "tagLoadingMeterBG");

    Sprite* meter = Sprite::create("loading/load_meter.png");
    // Anchored at its left edge, so setScaleX lets the bar grow to the right from x = 15; scale 0
    // is nothing received, 1 is full.
    meter->setAnchorPoint(Vec2(0, 0.5f));
    meter->setPosition(15, 85);
    meter->setScaleX(0);
    meter->setVisible(false);
    addChild(meter, 0, "tagLoadingMeter");

    Sprite* cover = Sprite::create("loading/loading_meter_cover.png");
    cover->setPosition(visible.width / 2, 85);
    cover->setVisible(false);
    addChild(cover, 0, "tagLoadingMeterCoverBG");

    Label* text = Popup::makeLabel("更新をチェック中…しばらくお待ち下さい", 20);
    text->setPosition(visible.width / 2, 49);
    addChild(text, 0, "tagLoadingText");

    Label* progress = Popup::makeLabel("", 20);
    progress->setPosition(visible.width / 2, 15);
    addChild(progress, 0, "tagLoadingProgressText");

    showAgreement();
    return true;
}

// Any stored value but 1 puts the agreement above the meter. The version check does not wait for
// it: gotoNext tests the same key, so whichever of the two settles last has to call gotoNext.
void ResServer::showAgreement()
{
    if (UD::loadInt("AgreementYes") != 1)
        addChild(AgreementLayer::create(this), 109);
}

void ResServer::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    getServerInfo();
}

void ResServer::getServerInfo()
{
    mZipCount = 0;
    mZipIndex = 0;
    auto* request = new HttpRequest();
    request->setUrl(ServerConfig::resourceServer() + "version.php?a=" + kApp);
    request->setRequestType(HttpRequest::Type::POST);
    // The answer may come after the layer is gone; the weak reference then yields null and the
    // answer is dropped.
    WeakRef<ResServer> self(this);
    request->setResponseCallback([self](HttpClient* client, HttpResponse* response) {
        if (ResServer* layer = self.get())
            layer->onGetServerInfoComplete(client, response);
    });
    HttpClient::getInstance()->send(request);
    request->release();
}

// Turns the verdict of takeServerInfo into one step: popup, app update screen, download or
// hand-over. An empty `old` means that no set is installed. Only Current, and Unreachable with a
// set, finish the check right here; a new set finishes it in dlResourceDo, after the last archive.
void ResServer::onGetServerInfoComplete(HttpClient*, HttpResponse* response)
{
    const std::string old = UD::loadString("ResManageVersion");
    VersionAnswer answer;
    ServerInfo info = ServerInfo::Unreachable;
    {
        // What the answer sets reaches the file in one flush, before the screens it leads to.
        UD::Batch settings;
        info = takeServerInfo(response, old, answer);
    }
    switch (info) {
    case ServerInfo::Unreachable:
        // A player with a set goes on offline, with no login bonus this time.
        if (old.empty()) {
            errGetServerInfo();
            return;
        }
        mCheckFinished = true;
        gotoNext();
        return;
    case ServerInfo::Refused:
        errGetServerInfo();
        return;
    case ServerInfo::AppOutdated:
        addChild(AppUpdateLayer::create(), 109);
        return;
    case ServerInfo::NewSet:
        // The offered version waits under its own key until dlResourceDo copies it to
        // "ResManageVersion" at the end of the update.
        UD::saveString("ResManageVersionNew", answer.version);
        // Unset before the tree goes, so an interrupted update never passes for an installed set.
        UD::saveString("ResManageVersion", "");
        removeLocalResource();
        // dlResourceDo counts up before it uses the index, so 0 here makes its first call take
        // mZipNames[0] and show 1 of mZipCount.
        mZipIndex = 0;
        mZipCount = static_cast<int>(answer.resource.size());
        mZipNames.clear();
        mZipNames = answer.resource;
        dlResourceDo();
        return;
    case ServerInfo::Current:
        mCheckFinished = true;
        gotoNext();
        return;
    }
}

// The order of the tests matters: transport, status, empty body, app version and missing set all
// come before the login bonus, so a start that ends in one of them keeps the 0 written at the top.
ResServer::ServerInfo ResServer::takeServerInfo(HttpResponse* response, const std::string& old, VersionAnswer& answer)
{
    // Written before any test, so an offline start has them too; otherwise a "LoginBonusJudged"
    // left by an earlier start would outlive a failed check.
    UD::saveString("EffectMode", "1");
    UD::saveInt("LoginBonusJudged", 0);
    if (!response || !response->isSucceed()) {
        log("network error!!!");
        return ServerInfo::Unreachable;
    }
    const long code = response->getResponseCode();
    if (code != 200) {
        log("network error code %d", static_cast<int>(code));
        return ServerInfo::Unreachable;
    }
    const std::vector<char>& data = *response->getResponseData();
    const std::string body = trim(std::string(data.begin(), data.end()));
    if (body.empty()) {
        log("network error code %d data length %d", static_cast<int>(code), 0);
        return ServerInfo::Refused;
    }
    UD::saveBool("UpdateGoFlag", false);

    // A body that is not a JSON object gives empty members, which read as day 0 and app version 0.
    // With a set installed and a later bonus date stored, such an answer ends as Current without a
    // bonus.
    answer = parseVersionAnswer(body);
    const int day = stoi(answer.date);
    // Only the leading integer counts: "2.1" reads as 2 and stops here, "1.9" reads as 1 and goes
    // on, and a missing member reads as 0.
    if (stoi(answer.appver) >= 2)
        return ServerInfo::AppOutdated;
    // Without a set and with nothing to install there is no game to open: as a failed download.
    if (old.empty() && (answer.version.empty() || answer.resource.empty())) {
        log("ResServer: no resource set installed and none offered");
        return ServerInfo::Refused;
    }
    judgeLoginBonus(day);

    // A set stored under an empty version could not be told from none: such an answer installs nothing.
    if (!answer.version.empty() && answer.version != old && !answer.resource.empty())
        return ServerInfo::NewSet;
    // Also reached when another version is named without archives: the stored version stays, so
    // the next start compares again. The test above is for a difference, not for a higher number,
    // so with "7" installed an offered "6" is downloaded too.
    return ServerInfo::Current;
}

ResServer::VersionAnswer ResServer::parseVersionAnswer(const std::string& body)
{
    rapidjson::Document document;
    const bool broken = JsonReader::parse(document, body.data(), body.size()).IsError();
    VersionAnswer answer;
    if (broken || !document.IsObject())
        return answer;
    answer.version = memberText(document, "version");
    answer.appver = memberText(document, "appver");
    answer.date = memberText(document, "date");
    answer.resource = memberTexts(document, "resource");
    return answer;
}

// Days are counted in seconds, 86400 apart. With the last bonus at 1700000000, the same value
// again judges 0; 1700086400 is judged and keeps the run; 1700172800 is judged too, but sets the
// run back to 0 first. Except on a first run, "LoginBonusDate" is not moved here.
void ResServer::judgeLoginBonus(int day)
{
    // Has to come before the date is read, since it can bring back the keys of a recorded claim.
    ResManage::restoreReceivedKeys();
    const std::string last = UD::loadString("LoginBonusDate");
    if (!last.empty()) {
        // Held as long long so that adding 86400 cannot overflow for a date near the end of int.
        const long long lastDay = stoi(last);
        if (lastDay < day) {
            // More than a day since the last bonus breaks the run.
            if (lastDay + 86400 < day)
                UD::saveInt("LoginBonusNum", 0);
            UD::saveInt("LoginBonusJudged", day);
        } else {
            UD::saveInt("LoginBonusJudged", 0);
        }
    } else if (UD::loadInt("TutorialID") != 0) {
        // No date yet, but a "TutorialID" other than 0: unlike a first run, this start is judged
        // for today, with the run starting from 0.
        UD::saveInt("LoginBonusNum", 0);
        UD::saveInt("LoginBonusJudged", day);
    } else {
        // First run: nothing today, the table's first day tomorrow.
        UD::saveInt("LoginBonusJudged", 0);
        UD::saveInt("LoginBonusNum", 0);
        UD::saveString("LoginBonusDate", std::to_string(day));
    }
}

void ResServer::errGetServerInfo()
{
    Popup::addCover(this);

    Sprite* popup = Popup::addFrame(this, "popup.png");
    popup->setAnchorPoint(Vec2(0.5f, 1));
    popup->setName("resManagePopup");
    const Size box = popup->getContentSize();

    Label* title = Popup::makeLabel("ネットワークエラー", 28);
    title->setTextColor(Color4B(255, 255, 0, 255));
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(box.width * 0.09f, box.height * 0.82f);
    popup->addChild(title);

    Label* message
        = Popup::makeLabel("ネットワークエラーが発生いたしました。\n通信環境の良い箇所で再度お試しください。", 20);
    message->setAnchorPoint(Vec2(0, 1));
    message->setPosition(title->getPositionX(), box.height * 0.5f);
    popup->addChild(message);

    auto* close = ui::Button::create("btn_popupclose.png", "btn_popupclose.png");
    close->setPosition(Vec2(box.width * 0.94f, box.height * 0.99f));
    // The handler acts on ENDED only, so one tap gives one retry. It reads nothing of the popup
    // after removing it, as that may free it, and looks the hub up afresh.
    close->addTouchEventListener([popup](Ref*, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED)
            return;
        Sound::playSE("se_touch");
        popup->removeFromParent();
        if (ResManage* hub = runningHub())
            hub->retry();
    });
    popup->addChild(close);
}

// May be called early and more than once: until both conditions hold, a call changes nothing.
void ResServer::gotoNext()
{
    if (!mCheckFinished || UD::loadInt("AgreementYes") != 1)
        return;
    // Removing may drop the last reference; the layer lives until this call returns.
    RefPtr<ResServer> keep(this);
    // The hub is looked up first but told last, so its gotoNext runs with this layer already out
    // of the scene.
    ResManage* hub = runningHub();
    removeFromParent();
    if (hub)
        hub->gotoNext();
}

std::string ResServer::trim(const std::string& text)
{
    const char* const blanks = " \t\v\r\n";
    const std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos)
        return "";
    // A first non-blank exists here, so the search from the end finds one too: " 12\n" has begin 1
    // and last 2, giving 2 characters, "12".
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

int ResServer::stoi(const std::string& text)
{
    // Not through Common: its first use reads the tables, which the update may be about to bring.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll stops at the ends of long long by itself; the clamp then brings the value into int,
    // so "3000000000" becomes 2147483647 and does not wrap to a negative number.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
