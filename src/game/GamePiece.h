#pragma once

#include "game/PieceFace.h"
#include "game/engine/PieceModel.h"
#include "game/engine/PieceSpec.h"
#include "model/ScriptCharacter.h"
#include "ui/MobileButton.h"
#include "ui/Picture.h"
#include "ui/TextSprite.h"

#include <QRectF>

#include <memory>

namespace tessaru {

// One tile of the board: the big prompt piece or a small answer piece, showing a character as kana
// (in the main or the alternate typeface) or as its romanization on a face picture. Its states are
// tweenable doubles 0…1 ("wrongness", "rightness", "dimmed", "alternateCharState",
// "showCharState", besides the button's); the piece takes pointer input only while enabled is 1
// and it is neither dimmed nor marked wrong. Its natural size is its face's pixel size; the game
// field sets width and height, and the captions and marks scale with it. A caption whose outline
// would leave the face's drawn area at its design size is made smaller, centred, or moved in, so
// the whole character always shows. The rendering is cached while it does not change.
class GamePiece final : public MobileButton, public PieceModel {
public:
    // Part of the face picture taken by its drawn edge and shadow, in face pixels.
    static constexpr double MARGIN_TOP = 3.0;
    static constexpr double MARGIN_LEFT = 4.0;
    static constexpr double MARGIN_RIGHT = 7.0;
    static constexpr double MARGIN_BOTTOM = 8.0;
    // Size of an answer piece's content relative to the big piece (98 / 148).
    static constexpr double SMALL_SCALE = 0.6621621621621622;

    // The answer pieces' faces: one of these many, chosen at random.
    static constexpr int NUM_SMALL_FACES = 3;

    GamePiece(bool isBig, std::shared_ptr<const ScriptCharacter> character, bool isSymbol, bool useAlternateCharacters,
              bool showCharacters);
    explicit GamePiece(const PieceSpec& spec);
    ~GamePiece() override;

    // A new face picture: the big piece's, or answer face `variant` (0 … NUM_SMALL_FACES - 1).
    [[nodiscard]] static std::shared_ptr<PieceFace> makeFace(bool isBig, int variant);

    [[nodiscard]] const std::shared_ptr<const ScriptCharacter>& character() const override { return _character; }
    [[nodiscard]] bool isBig() const { return _isBig; }
    [[nodiscard]] bool isSymbol() const { return _isSymbol; }
    [[nodiscard]] double originalWidth() const { return _originalWidth; }
    [[nodiscard]] double originalHeight() const { return _originalHeight; }

    [[nodiscard]] double visibility() const override { return _visibility; }
    void setVisibility(double value) override { ResizableButton::setVisibility(value); }
    [[nodiscard]] double enabled() const override { return _enabled; }
    void setEnabled(double value) override { ResizableButton::setEnabled(value); }
    [[nodiscard]] double dimmed() const override { return _dimmed; }
    void setDimmed(double value) override;
    [[nodiscard]] double rightness() const override { return _rightness; }
    void setRightness(double value) override;
    [[nodiscard]] double wrongness() const override { return _wrongness; }
    void setWrongness(double value) override;
    [[nodiscard]] double alternateCharState() const { return _alternateCharState; }
    void setAlternateCharStateValue(double value);
    [[nodiscard]] double showCharState() const { return _showCharState; }
    void setShowCharStateValue(double value);

    // Move alternateCharState / showCharState to 1 or 0: at once, or by a linear 0.3 s tween
    // (a running tween of the same state is removed first).
    void setAlternateCharState(bool useAlternate, bool immediate = false) override;
    void setShowCharState(bool show, bool immediate = false) override;
    void toggleAlternateCharState();
    void toggleShowCharState();
    // Tween rightness / wrongness to 1 in 0.5 s (quartOut).
    void markAsRight() override;
    void markAsWrong() override;

    // Frees the face's pixels, takes the captions off and stops the piece's tweens and timer.
    void dispose() override;

    [[nodiscard]] double tweenValue(const QString& name) const override;
    void setTweenValue(const QString& name, double value) override;

    // The nodes that show the character (for layout checks and tests): the main caption (kana or
    // romanization), the alternate kana caption (null on a romanization piece) and the marks.
    [[nodiscard]] const std::shared_ptr<TextSprite>& caption() const { return m_caption; }
    [[nodiscard]] const std::shared_ptr<TextSprite>& alternateCaption() const { return m_alternateCaption; }
    [[nodiscard]] const std::shared_ptr<DisplayObject>& rightIcon() const { return m_rightIcon; }
    [[nodiscard]] const std::shared_ptr<DisplayObject>& wrongIcon() const { return m_wrongIcon; }
    [[nodiscard]] std::shared_ptr<Picture> face() const { return m_face; }
    // The part of the content that captions stay inside: the face less its drawn margins and a
    // small inset, in face pixels around the piece's centre (content coordinates).
    [[nodiscard]] QRectF captionArea() const;
    // The outline bounds of a caption's glyphs in content coordinates (empty without glyphs).
    [[nodiscard]] static QRectF captionInk(const TextSprite& caption);

protected:
    void redrawState() override;
    void redrawVisibility() override;
    void redrawWidth() override;
    void redrawHeight() override;
    void redrawCharState();

    bool _isBig;
    bool _isSymbol;
    std::shared_ptr<const ScriptCharacter> _character;
    double _originalWidth{0.0};
    double _originalHeight{0.0};
    double _wrongness{0.0};
    double _rightness{0.0};
    double _alternateCharState{0.0};
    double _showCharState{0.0};
    double _dimmed{0.0};

private:
    [[nodiscard]] std::shared_ptr<TextSprite> makeCaption(const QString& font, const QString& text, double scale,
                                                          double y, double trackingAsPhotoshop) const;
    [[nodiscard]] std::shared_ptr<DisplayObject> makeMark(const char* icon, int32_t color) const;
    // Shrinks the caption (about its anchor) until its outline fits captionArea(), then moves it
    // in where it still crosses an edge; a caption that spans the area is centred on that axis.
    void fitCaption(TextSprite& caption) const;
    void centreOnBaseline(TextSprite& caption) const;

    double m_k{1.0};
    std::shared_ptr<PieceFace> m_face;
    std::shared_ptr<Sprite> m_content;
    std::shared_ptr<TextSprite> m_caption;
    std::shared_ptr<TextSprite> m_alternateCaption;
    std::shared_ptr<DisplayObject> m_rightIcon;
    std::shared_ptr<DisplayObject> m_wrongIcon;
};

} // namespace tessaru
