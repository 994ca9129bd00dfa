#pragma once
// How screens attach their handlers, and a pointer-event relay.
//
//   EventTriggerListener::OnClickAddListener(closeBtn, [this] { OnCloseClick();
//   }, true);  // click sound first
//   EventTriggerListener::OnClickAddListener<int>(slotBtn, [this](int i) {
//   Choose(i); }, 2);
//   EventTriggerListener::AddEventListener(EventTriggerType::PointerDown,
//   fireBtn, [this] { Fire(); }); EventTriggerListener::Get(cell)->onClick =
//   [](GameObject* go, int pos) { ... };
//
// A null control is ignored. Handlers are attached for the control's life;
// nothing removes them.
#include <functional>
#include <type_traits>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameCommon.h"

namespace game {

using engine::ui::EventTriggerType;

class EventTriggerListener : public MonoBehaviour,
                             public engine::ui::IPointerClickHandler,
                             public engine::ui::IPointerEnterHandler,
                             public engine::ui::IPointerDownHandler,
                             public engine::ui::IPointerExitHandler,
                             public engine::ui::IPointerUpHandler {
 public:
  using DelegateClick = std::function<void(GameObject* go, int pos)>;
  using DelegateOnPointerEnter = std::function<void(GameObject* go, int pos)>;
  using DelegateOnPointDown = std::function<void(GameObject* go, int pos)>;
  using DelegateOnPointerExit = std::function<void(GameObject* go, int pos)>;
  using DelegateOnPointerUp = std::function<void(GameObject* go, int pos)>;

  int32_t pos = 0;  ///< handed back with every callback
  DelegateClick onClick;
  DelegateOnPointerEnter onEnter;
  DelegateOnPointDown onPointDown;
  DelegateOnPointerExit onExit;
  DelegateOnPointerUp onUp;

  void OnPointerClick(engine::ui::PointerEventData& e) override;
  void OnPointerEnter(engine::ui::PointerEventData& e) override;
  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerExit(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;
  void Serialize(Archive& ar) override;

  /// The relay on `go`, added when missing; nullptr for no object.
  static EventTriggerListener* Get(GameObject* go);

  /// On every click: with `isNeedClickAudio` the button sound plays first, then
  /// `listener` runs.
  static void OnClickAddListener(engine::ui::Button* button, std::function<void()> listener, bool isNeedClickAudio);
  /// On every click, `listener` with the values captured now; no sound.
  template <class T>
  static void OnClickAddListener(engine::ui::Button* button, std::type_identity_t<std::function<void(T)>> listener,
                                 T p1) {
    Attach(button, [listener = std::move(listener), p1] {
      if (listener) listener(p1);
    });
  }
  template <class T, class U>
  static void OnClickAddListener(engine::ui::Button* button, std::type_identity_t<std::function<void(T, U)>> listener,
                                 T p1, U p2) {
    Attach(button, [listener = std::move(listener), p1, p2] {
      if (listener) listener(p1, p2);
    });
  }
  template <class T, class U, class K>
  static void OnClickAddListener(engine::ui::Button* button,
                                 std::type_identity_t<std::function<void(T, U, K)>> listener, T p1, U p2, K p3) {
    Attach(button, [listener = std::move(listener), p1, p2, p3] {
      if (listener) listener(p1, p2, p3);
    });
  }

  /// `listener(newState)` on every change of the toggle. Toggles never play the
  /// click sound; the flag is accepted for the callers' symmetry and ignored.
  static void OnToggleValueChangedListener(engine::ui::Toggle* toggle, std::function<void(bool)> listener,
                                           bool isNeedClickAudio);

  /// Adds an entry for the pointer event `type` to the event-trigger component
  /// of `go` (added when missing) that runs `listener`, with the captured
  /// values in the value forms; no sound.
  static void AddEventListener(EventTriggerType type, GameObject* go, std::function<void()> listener);
  template <class T>
  static void AddEventListener(EventTriggerType type, GameObject* go,
                               std::type_identity_t<std::function<void(T)>> listener, T p1) {
    AddEventListener(type, go, [listener = std::move(listener), p1] {
      if (listener) listener(p1);
    });
  }
  template <class T, class U>
  static void AddEventListener(EventTriggerType type, GameObject* go,
                               std::type_identity_t<std::function<void(T, U)>> listener, T p1, U p2) {
    AddEventListener(type, go, [listener = std::move(listener), p1, p2] {
      if (listener) listener(p1, p2);
    });
  }
  template <class T, class U, class K>
  static void AddEventListener(EventTriggerType type, GameObject* go,
                               std::type_identity_t<std::function<void(T, U, K)>> listener, T p1, U p2, K p3) {
    AddEventListener(type, go, [listener = std::move(listener), p1, p2, p3] {
      if (listener) listener(p1, p2, p3);
    });
  }

  /// What plays the click sound; by default the audio manager's button sound,
  /// when there is an audio manager. Replaceable (tools, tests); an empty
  /// function restores the default.
  static void SetClickSoundPlayer(std::function<void()> player);
  static void PlayClickSound();

 private:
  static void Attach(engine::ui::Button* button, std::function<void()> call);
};

}  // namespace game
