#include "ResServer.h"

#include "AgreementLayer.h"
#include "AppUpdateLayer.h"
#include "Common.h"
#include "Popup.h"
#include "ResManage.h"
#include "ServerConfig.h"
#include "Sound.h"
#include "UD.h"

#include "engine/base/Log.h"
#include "engine/network/Downloader.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/ZipFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"

#include <rapidjson/document.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <sys/stat.h>

using namespace engine;

namespace {

const char* const kApp = "brask_android";

bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string resourceRoot()
{
    return FileUtils::getInstance()->getWritablePath() + "resource/";
}

// The one reader of the answer's scalar members: a string as it is, anything else "".
std::string memberText(const rapidjson::Value& object, const char* name)
{
    if (!object.IsObject())
        return "";
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString())
        return "";
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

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

    Sprite* meterBG = Sprite::create("loading/loading_meter.png");
    meterBG->setPosition(visible.width / 2, 85);
    meterBG->setVisible(false);
    addChild(meterBG, 0, "tagLoadingMeterBG");

    Sprite* meter = Sprite::create("loading/load_meter.png");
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
    WeakRef<ResServer> self(this);
    request->setResponseCallback([self](HttpClient* client, HttpResponse* response) {
        if (ResServer* layer = self.get())
            layer->onGetServerInfoComplete(client, response);
    });
    HttpClient::getInstance()->send(request);
    request->release();
}

void ResServer::onGetServerInfoComplete(HttpClient*, HttpResponse* response)
{
    UD::saveString("EffectMode", "1");
    const std::string old = UD::loadString("ResManageVersion");
    UD::saveInt("LoginBonusJudged", 0);

    // A player with a set goes on offline, with no login bonus this time.
    auto failed = [this, &old] {
        if (old.empty()) {
            errGetServerInfo();
            return;
        }
        mCheckFinished = true;
        gotoNext();
    };
    if (!response || !response->isSucceed()) {
        log("network error!!!");
        failed();
        return;
    }
    const long code = response->getResponseCode();
    if (code != 200) {
        log("network error code %d", static_cast<int>(code));
        failed();
        return;
    }
    const std::vector<char>& data = *response->getResponseData();
    const std::string body = trim(std::string(data.begin(), data.end()));
    if (body.empty()) {
        log("network error code %d data length %d", static_cast<int>(code), 0);
        errGetServerInfo();
        return;
    }
    UD::saveBool("UpdateGoFlag", false);

    const VersionAnswer answer = parseVersionAnswer(body);
    const int day = stoi(answer.date);
    const int build = stoi(answer.appver);
    if (build >= 2) {
        addChild(AppUpdateLayer::create(), 109);
        return;
    }
    judgeLoginBonus(day);

    if (answer.version != old && !answer.resource.empty()) {
        UD::saveString("ResManageVersionNew", answer.version);
        removeLocalResource();
        mZipIndex = 0;
        mZipCount = static_cast<int>(answer.resource.size());
        mZipNames.clear();
        mZipNames = answer.resource;
        dlResourceDo();
        return;
    }
    mCheckFinished = true;
    gotoNext();
}

ResServer::VersionAnswer ResServer::parseVersionAnswer(const std::string& body)
{
    rapidjson::Document document;
    document.Parse(body.data(), body.size());
    VersionAnswer answer;
    if (document.HasParseError() || !document.IsObject())
        return answer;
    answer.version = memberText(document, "version");
    answer.appver = memberText(document, "appver");
    answer.date = memberText(document, "date");
    answer.resource = memberTexts(document, "resource");
    return answer;
}

void ResServer::judgeLoginBonus(int day)
{
    const std::string last = UD::loadString("LoginBonusDate");
    if (!last.empty()) {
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

void ResServer::removeLocalResource()
{
    const std::string path = resourceRoot();
    if (exists(path))
        FileUtils::getInstance()->removeDirectory(path);
    if (!exists(path) && ::mkdir(path.c_str(), 0775) != 0)
        log("%s failed", path.c_str());
}

void ResServer::dlResourceDo()
{
    ++mZipIndex;
    char text[256];
    if (mZipIndex > mZipCount) {
        UD::saveString("ResManageVersion", UD::loadString("ResManageVersionNew"));
        setLoadingText("完了しました");
        setProgressText("");
        runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
            mCheckFinished = true;
            gotoNext();
        }),
            nullptr));
        return;
    }
    std::snprintf(text, sizeof text, "読み込み中(%i/%i)…しばらくお待ち下さい", mZipIndex, mZipCount);
    setLoadingText(text);
    for (const char* name : { "tagLoadingMeterBG", "tagLoadingMeterCoverBG", "tagLoadingMeter" })
        if (Node* node = getChildByName(name))
            node->setVisible(true);
    const std::string name = mZipNames[static_cast<std::size_t>(mZipIndex - 1)];
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this, name] { dlResource(name); }), nullptr));
}

void ResServer::dlResource(const std::string& name)
{
    mProgressValue = 0;
    if (!isSafeArchiveName(name)) {
        log("ResServer: archive name \"%s\" refused", name.c_str());
        errGetServerInfo();
        return;
    }
    mDownloader.reset();
    mDownloader = std::make_shared<Downloader>();

    WeakRef<ResServer> self(this);
    mDownloader->onTaskError
        = [self](const DownloadTask& task, int errorCode, int internalCode, const std::string& message) {
              if (ResServer* layer = self.get())
                  layer->onError(task, errorCode, internalCode, message);
          };
    mDownloader->onFileTaskSuccess = [self](const DownloadTask& task) {
        if (ResServer* layer = self.get())
            layer->onSuccess(task.requestURL, task.storagePath, task.identifier);
    };
    mDownloader->onTaskProgress = [self](const DownloadTask& task, int64_t, int64_t received, int64_t expected) {
        if (ResServer* layer = self.get())
            layer->onProgress(
                static_cast<double>(expected), static_cast<double>(received), task.requestURL, task.identifier);
    };
    const std::string url
        = ServerConfig::resourceServer() + kApp + "/" + Common::getInstance()->urlEncode(name) + ".zip";
    mDownloader->createDownloadFileTask(url, resourceRoot() + "tmp_" + name + ".zip", name);
}

void ResServer::onProgress(double total, double received, const std::string&, const std::string&)
{
    // Without a size from the server there is no share to show.
    if (total <= 0)
        return;
    const double percent = received * 100 / total;
    mProgressValue = percent < 0 ? 0 : percent > 100 ? 100 : static_cast<int>(percent);
    if (Node* meter = getChildByName("tagLoadingMeter"))
        meter->setScaleX(static_cast<float>(mProgressValue) / 100);
    char text[16];
    std::snprintf(text, sizeof text, "%i%%", mProgressValue);
    setProgressText(text);
}

void ResServer::onSuccess(const std::string&, const std::string& storagePath, const std::string& name)
{
    if (Node* meter = getChildByName("tagLoadingMeter"))
        meter->setScaleX(1.0f);
    setProgressText("");
    char text[256];
    std::snprintf(text, sizeof text, "データ処理中(%i/%i)…しばらくお待ち下さい", mZipIndex, mZipCount);
    setLoadingText(text);

    switch (unpack(storagePath, resourceRoot(), name)) {
    case Unpacked::Unreadable:
        errGetServerInfo();
        return;
    case Unpacked::Failed:
        FileUtils::getInstance()->removeFile(storagePath);
        errGetServerInfo();
        return;
    case Unpacked::Installed:
        FileUtils::getInstance()->removeFile(storagePath);
        dlResourceDo();
        return;
    }
}

ResServer::Unpacked ResServer::unpack(const std::string& storagePath, const std::string& root, const std::string& name)
{
    std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(storagePath);
    std::unique_ptr<ZipFile> zip = ZipFile::createWithBuffer(data.data(), data.size());
    data.clear();
    if (!zip) {
        log("ResServer: %s is not an archive", storagePath.c_str());
        return Unpacked::Unreadable;
    }
    if (!exists(root + name) && ::mkdir((root + name).c_str(), 0775) != 0)
        std::perror((root + name).c_str());

    for (std::string entry = zip->getFirstFilename(); !entry.empty(); entry = zip->getNextFilename()) {
        if (!isSafeEntryName(entry)) {
            log("ResServer: entry \"%s\" skipped", entry.c_str());
            continue;
        }
        const std::string path = root + entry;
        if (entry.back() == '/') {
            if (!exists(path) && ::mkdir(path.c_str(), 0775) != 0) {
                std::perror(entry.c_str());
                return Unpacked::Failed;
            }
            continue;
        }
        std::vector<unsigned char> bytes;
        if (!zip->getFileData(entry, bytes)) {
            log("ResServer: entry \"%s\" cannot be read", entry.c_str());
            return Unpacked::Failed;
        }
        // Folders come only from folder entries: one missing makes this open fail.
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            std::perror(entry.c_str());
            return Unpacked::Failed;
        }
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (std::fclose(file) != 0 || !written) {
            std::perror(entry.c_str());
            return Unpacked::Failed;
        }
    }
    return Unpacked::Installed;
}

void ResServer::onError(const DownloadTask& task, int errorCode, int internalCode, const std::string& message)
{
    log("ResServer: download of %s failed (%d, %d) %s", task.requestURL.c_str(), errorCode, internalCode,
        message.c_str());
    errGetServerInfo();
}

void ResServer::gotoNext()
{
    if (!mCheckFinished || UD::loadInt("AgreementYes") != 1)
        return;
    // Removing may drop the last reference; the layer lives until this call returns.
    RefPtr<ResServer> keep(this);
    ResManage* hub = runningHub();
    removeFromParent();
    if (hub)
        hub->gotoNext();
}

void ResServer::setLoadingText(const std::string& text)
{
    if (auto* label = getChildByName<Label*>("tagLoadingText"))
        label->setString(text);
}

void ResServer::setProgressText(const std::string& text)
{
    if (auto* label = getChildByName<Label*>("tagLoadingProgressText"))
        label->setString(text);
}

std::string ResServer::trim(const std::string& text)
{
    const char* const blanks = " \t\v\r\n";
    const std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

int ResServer::stoi(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

bool ResServer::isSafeEntryName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos)
            slash = name.size();
        if (name.compare(start, slash - start, "..") == 0 && slash - start == 2)
            return false;
        start = slash + 1;
    }
    return true;
}

bool ResServer::isSafeArchiveName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos;
}
