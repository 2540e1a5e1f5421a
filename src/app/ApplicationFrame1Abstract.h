#pragma once

#include "display/Sprite.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace tessaru {

class AssetLibrary;
class ApplicationFrame2Abstract;
class Stage;

// The template of stage 1, the root node of the application: it sets up the screen and the log
// outputs, loads the data library, keeps four weighted loading phases (application content 100,
// data 10, additional data 10, stage-2 initialisation 10) and creates stage 2 by class name, exactly
// once, when content, data and additional data are all in. Subclasses fill the hooks; build with
// make<T>(stage), which adds the node to the stage and then runs the start-up hooks in order.
class ApplicationFrame1Abstract : public Sprite {
public:
    static constexpr const char* LIBRARY_ADDITIONAL_DATA = "additionalDataLibrary";

    // How much of the application's own content the platform has loaded.
    struct ContentBytes {
        int64_t loaded{0};
        int64_t total{0};
    };
    using ContentSource = std::function<ContentBytes()>;

    ApplicationFrame1Abstract();
    ~ApplicationFrame1Abstract() override;

    template <class T> static std::shared_ptr<T> make(Stage& stage) {
        auto frame = std::make_shared<T>();
        static_cast<ApplicationFrame1Abstract*>(frame.get())->start(stage);
        return frame;
    }

    // Where stage 1 reads the content figures. By default the program file, all present from the
    // start, which the platform reports complete at once; a source set here reports nothing, so its
    // content counts as complete on the sixth frame at which it is whole. Empty restores the default.
    static void setContentSource(ContentSource source);
    // The platform's reports on the application content (also usable by tests).
    void onContentLoadingProgress();
    void onContentLoadingComplete();

    // The weighted mean of the phases taken into account.
    [[nodiscard]] virtual double getTotalLoadingPhase() const;

    [[nodiscard]] bool isFrame2Inited() const { return _isFrame2Inited; }
    [[nodiscard]] const std::shared_ptr<ApplicationFrame2Abstract>& frame2() const { return m_frame2; }
    [[nodiscard]] int32_t framesAfterLoaded() const { return _framesAfterLoaded; }
    [[nodiscard]] bool contentLoaded() const { return _contentLoaded; }
    [[nodiscard]] bool dataLoaded() const { return _dataLoaded; }
    [[nodiscard]] bool additionalDataLoaded() const { return _additionalDataLoaded; }
    [[nodiscard]] bool frame2DataLoaded() const { return _frame2DataLoaded; }
    [[nodiscard]] AssetLibrary* dataLibrary() const { return m_dataLibrary.get(); }

protected:
    virtual void setDefaultProperties();
    virtual void createAssets();
    virtual void initialize();
    virtual void addAssetsToDataLibrary(AssetLibrary& library) { (void)library; }
    virtual void addAdditionalAssetsToDataLibrary(AssetLibrary& library) { (void)library; }
    virtual void createLoadingInterface() {}
    virtual void updateLoadingInterface() {}
    virtual void resizeLoadingInterface() {}
    virtual void removeLoadingInterface() {}
    virtual void checkIfCanInitFrame2();
    virtual void initFrame2();
    virtual void showFrame2();

    [[nodiscard]] Stage& screen() const { return *m_screen; }

    double _contentLoadingPhase{0.0};
    double _contentLoadingWeight{100.0};
    bool _contentLoaded{false};
    bool _dataLoadingNeeded{true};
    double _dataLoadingPhase{0.0};
    double _dataLoadingWeight{10.0};
    bool _dataLoaded{false};
    bool _additionalDataLoadingNeeded{true};
    double _additionalDataLoadingPhase{0.0};
    double _additionalDataLoadingWeight{10.0};
    bool _additionalDataLoading{false};
    bool _additionalDataLoaded{false};
    double _frame2DataLoadingPhase{0.0};
    double _frame2DataLoadingWeight{10.0};
    bool _frame2DataLoaded{false};
    bool _isFrame2Inited{false};
    int32_t _framesAfterLoaded{0};
    int32_t _timeStartedLoading{0};
    int32_t _sizeAfterPreloader{0};
    QString _frame2ClassName;
    double userSpeedBytesPerSecond{0.0};
    double userSpeedBitsPerSecond{0.0};
    double userLoadingTime{0.0};

private:
    void start(Stage& stage);
    [[nodiscard]] static ContentBytes contentBytes();
    void onContentLoadingTick();
    void onDataProgress();
    void onDataComplete();
    void startAdditionalData();
    void onAdditionalDataProgress();
    void onAdditionalDataComplete();
    void onFrame2InitProgress();
    void onFrame2InitComplete();
    void waitUntilStageSizeIsKnown();
    void onResize();

    Stage* m_screen{nullptr};
    std::unique_ptr<AssetLibrary> m_dataLibrary;
    std::unique_ptr<AssetLibrary> m_additionalLibrary;
    std::shared_ptr<ApplicationFrame2Abstract> m_frame2;
    // Keys of the two per-frame listeners.
    int m_contentTickKey{0};
    int m_stageSizeKey{0};
};

} // namespace tessaru
