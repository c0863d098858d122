#pragma once
// UI components on the reference canvas (1920 x 1080 units, centre origin, y up).
// A root canvas scales its object so that one canvas unit is 1/108 world unit.
#include <functional>
#include <string>
#include <vector>

#include "platform/binding.h"
#include "platform/component.h"
#include "platform/math.h"

namespace tc {

struct Sprite;
class ClassBuilderBase;
template <class T>
class ClassBuilder;

constexpr float kCanvasUnitsPerWorldUnit = 108.0f;
constexpr float kReferenceWidth = 1920.0f;
constexpr float kReferenceHeight = 1080.0f;

class Canvas : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Canvas;
  Canvas() : Component(kKind) {}
  bool overrideSorting = false;
  std::string sortingLayerName = "UI";
  int sortingOrder = 0;
  // A canvas with no canvas above it.
  bool isRoot() const;
  void awake() override;
  static void bind(ClassBuilder<Canvas>& c);
};

// Marks a canvas as answering pointer hits; kept so scenes can remove it.
class GraphicRaycaster : public Component {};

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Image;
  Image() : Component(kKind) {}
  const Sprite* sprite = nullptr;
  Color color;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin =
      0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool raycastTarget = true;

  float fillAmount() const { return fill_; }
  void setFillAmount(float v) { fill_ = clamp01(v); }  // the clamp the bars rely on
  void setNativeSize();
  static void bind(ClassBuilder<Image>& c);

 private:
  float fill_ = 1.0f;
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };
// Whom a text is written for, said in the scene data: an instruction a child
// needs in order to play (spoken too, where it shows), or a text for a
// grown-up or for the developer, which is not. Unset until the data says.
enum class TextReader { Unset = 0, Child = 1, GrownUp = 2, Developer = 3 };

class Text : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Text;
  Text() : Component(kKind) {}
  std::string text;
  float fontSize = 48;
  Color color{0.36f, 0.23f, 0.16f, 1};
  TextAlign align = TextAlign::Center;
  bool raycastTarget = false;
  Color outlineColor{1, 1, 1, 0};  // alpha 0: no outline
  TextReader reader = TextReader::Unset;
  static void bind(ClassBuilder<Text>& c);
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  static void bind(ClassBuilder<CanvasGroup>& c);
};

class Button : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Button;
  Button() : Component(kKind) {}
  bool interactable = true;
  std::vector<Binding> onClick;
  // Handlers attached by code (the game attaches some at scene start).
  void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void removeAllListeners() { listeners_.clear(); }
  // Interactable and not inside a non-interactable canvas group.
  bool isInteractable() const;
  bool isPressed() const { return pressed_; }
  void click();  // what a click does: bindings, then code handlers

  unsigned uiEvents() const override { return kUiClick | kUiPointerDown | kUiPointerUp; }
  void onUiPointerDown(const UiPointerEvent&) override { setPressed(isInteractable()); }
  void onUiPointerUp(const UiPointerEvent&) override { setPressed(false); }
  void onUiClick(const UiPointerEvent&) override {
    if (isInteractable()) click();
  }
  static void bind(ClassBuilder<Button>& c);
  ~Button() override;
  // The buttons held down now, in the order they were pressed (one finger: at
  // most one), so a frame need not look through the scene for them.
  static const std::vector<Button*>& pressedButtons();

 private:
  void setPressed(bool on);
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

// Binds UI pointer events of its object to methods, as a scene would.
class EventTrigger : public Component {
 public:
  std::vector<Binding> pointerDown, pointerUp, click, beginDrag, drag, endDrag;
  unsigned uiEvents() const override;
  void onUiPointerDown(const UiPointerEvent&) override { fireAll(pointerDown); }
  void onUiPointerUp(const UiPointerEvent&) override { fireAll(pointerUp); }
  void onUiClick(const UiPointerEvent&) override { fireAll(click); }
  void onUiBeginDrag(const UiPointerEvent&) override { fireAll(beginDrag); }
  void onUiDrag(const UiPointerEvent&) override { fireAll(drag); }
  void onUiEndDrag(const UiPointerEvent&) override { fireAll(endDrag); }
  static void bind(ClassBuilder<EventTrigger>& c);
};

// The canvas an element is drawn by: the nearest ancestor canvas with its own
// sorting, else the root canvas. Null for objects outside any canvas.
Canvas* sortingCanvasOf(const SceneObject& o);
Canvas* rootCanvasOf(const SceneObject& o);
// Effective alpha of the canvas groups above an element (product).
float groupAlphaOf(const SceneObject& o);
bool groupsBlockRaycasts(const SceneObject& o);

}  // namespace tc
