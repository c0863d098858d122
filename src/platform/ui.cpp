/*
 * Supplies the behaviour behind the UI components: canvas scaling, image fill and size, button
 * presses and clicks, and the binding of their fields to scene data. Questions about canvases and
 * groups are answered by walking from an object up through its parents at each call, with nothing
 * cached, so a moved object or a changed group counts the next time. Held buttons also sit in one
 * shared list, which must agree with each button's own pressed flag.
 */
#include "platform/ui.h"

#include "platform/assets.h"
#include "platform/engine.h"

namespace tc {

// The walk begins at the parent, so a canvas does not find itself. Whether a canvas above is
// enabled is not asked.
bool Canvas::isRoot() const {
  for (SceneObject* p = object().parent(); p; p = p->parent())
    if (p->get<Canvas>()) return false;
  return true;
}

void Canvas::awake() {
  // A root canvas maps canvas units to world units; its children are laid out
  // in canvas units.
  if (isRoot()) {
    // At 108 units per world unit, 1920 x 1080 covers about 17.78 x 10 world units. A nested
    // canvas is left alone, since it already inherits this scale and would shrink twice.
    float s = 1.0f / kCanvasUnitsPerWorldUnit;
    object().setLocalScale({s, s, s});
    object().setLocalPosition({0, 0, 0});
    object().setSize({kReferenceWidth, kReferenceHeight});
  }
}

void Canvas::bind(ClassBuilder<Canvas>& c) {
  c.field("overrideSorting", &Canvas::overrideSorting)
      .field("sortingLayerName", &Canvas::sortingLayerName)
      .field("sortingOrder", &Canvas::sortingOrder);
}

void Image::setNativeSize() {
  if (sprite) object().setSize(sprite->size);
}

void Image::bind(ClassBuilder<Image>& c) {
  c.field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .enumField("type", &Image::type, {{"Simple", 0}, {"Filled", 1}})
      .enumField("fillMethod", &Image::fillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 4}})
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect)
      .field("raycastTarget", &Image::raycastTarget)
      .custom(
          "fill",
          [](Image& img, const json& j, FieldContext& ctx) {
            if (!j.is_number()) ctx.fail("expected a number, found " + j.dump());
            // The setter clamps, so 1.5 is stored as 1. Giving a fill also turns the image into a
            // Filled one.
            img.setFillAmount(j.get<float>());
            img.type = ImageType::Filled;
          },
          [](const Image& s, Image& d) { d.fill_ = s.fill_; })
      .custom("nativeSize", [](Image& img, const json& j, FieldContext& ctx) {
        if (!j.is_boolean()) ctx.fail("expected true or false");
        // Uses the sprite the image holds at this moment; with none set yet, the size stays as it
        // was.
        if (j.get<bool>() && img.sprite) img.object().setSize(img.sprite->size);
      });
  c.method("SetNativeSize", &Image::setNativeSize);
}

void Text::bind(ClassBuilder<Text>& c) {
  c.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .enumField("align", &Text::align, {{"Left", 0}, {"Center", 1}, {"Right", 2}})
      .field("raycastTarget", &Text::raycastTarget)
      .field("outlineColor", &Text::outlineColor)
      .enumField("reader", &Text::reader, {{"child", 1}, {"grown-up", 2}, {"developer", 3}});
}

void CanvasGroup::bind(ClassBuilder<CanvasGroup>& c) {
  c.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

bool Button::isInteractable() const {
  if (!interactable || !enabled()) return false;
  // Starts at the button's own object; a single non-interactable group on the way up is enough to
  // refuse.
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* g = o->get<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

void Button::click() {
  fireAll(onClick);
  // Copied after the bindings have fired, so a listener added by a binding still runs in this
  // click, while a handler that adds or clears listeners cannot upset the loop.
  auto copy = listeners_;
  for (auto& fn : copy) fn();
}

void Button::bind(ClassBuilder<Button>& c) {
  c.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

unsigned EventTrigger::uiEvents() const {
  unsigned m = 0;
  if (!pointerDown.empty()) m |= kUiPointerDown;
  if (!pointerUp.empty()) m |= kUiPointerUp;
  if (!click.empty()) m |= kUiClick;
  if (!beginDrag.empty()) m |= kUiBeginDrag;
  if (!drag.empty()) m |= kUiDrag;
  if (!endDrag.empty()) m |= kUiEndDrag;
  return m;
}

void EventTrigger::bind(ClassBuilder<EventTrigger>& c) {
  c.field("pointerDown", &EventTrigger::pointerDown)
      .field("pointerUp", &EventTrigger::pointerUp)
      .field("click", &EventTrigger::click)
      .field("beginDrag", &EventTrigger::beginDrag)
      .field("drag", &EventTrigger::drag)
      .field("endDrag", &EventTrigger::endDrag);
}

Canvas* rootCanvasOf(const SceneObject& o) {
  Canvas* found = nullptr;
  // Runs to the top without stopping, so the last canvas found, the outermost, wins.
  for (const SceneObject* p = &o; p; p = p->parent())
    if (auto* c = p->get<Canvas>()) found = c;
  return found;
}

namespace {
std::vector<Button*>& pressedList() {
  static std::vector<Button*> list;
  return list;
}
}  // namespace

const std::vector<Button*>& Button::pressedButtons() { return pressedList(); }

void Button::setPressed(bool on) {
  // Without this check a second press would list the button twice.
  if (on == pressed_) return;
  pressed_ = on;
  if (on)
    pressedList().push_back(this);
  else
    std::erase(pressedList(), this);
}

// A button destroyed while held would otherwise leave a dangling pointer in the shared list.
Button::~Button() { std::erase(pressedList(), this); }

// Disabled canvases are passed over, so an element under a disabled root gets null unless an
// enabled canvas with overrideSorting lies nearer.
Canvas* sortingCanvasOf(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (auto* c = p->get<Canvas>(); c && c->enabled() && (c->overrideSorting || c->isRoot())) return c;
  return nullptr;
}

// The object's own group counts too: 0.5 inside 0.5 gives 0.25, and no group at all gives 1.
float groupAlphaOf(const SceneObject& o) {
  float a = 1;
  for (const SceneObject* p = &o; p; p = p->parent())
    if (auto* g = p->get<CanvasGroup>()) a *= g->alpha;
  return a;
}

bool groupsBlockRaycasts(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (auto* g = p->get<CanvasGroup>(); g && !g->blocksRaycasts) return false;
  return true;
}

}  // namespace tc
