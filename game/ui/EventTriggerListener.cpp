/*
 * Connects controls to handlers: pointer events on an object go to its stored callbacks, while
 * buttons, toggles and event triggers receive plain functions. Button handlers pass through
 * Attach, and trigger handlers go through AddEventListener, which finds or adds the component they
 * need. The click sound comes from one player shared by the whole program.
 */
#include "game/ui/EventTriggerListener.h"

#include "engine/core/Serialize.h"
#include "game/audio/AudioManager.h"

namespace game {

namespace {
// Being a local static, the player is built on first use and starts out empty.
std::function<void()>& ClickSoundPlayer() {
  static std::function<void()> player;
  return player;
}
}  // namespace

void EventTriggerListener::SetClickSoundPlayer(std::function<void()> player) { ClickSoundPlayer() = std::move(player); }

void EventTriggerListener::PlayClickSound() {
  // An empty function tests false, so the audio manager's button sound is used; with no manager
  // the click is silent.
  if (auto& player = ClickSoundPlayer()) {
    player();
    return;
  }
  if (AudioManager* audio = AudioManager::instance) audio->PlayEffect(SoundType::Sound_Button);
}

void EventTriggerListener::OnPointerClick(engine::ui::PointerEventData&) {
  // pos is read when the event arrives, so a later change to it is what the callback sees.
  if (onClick) onClick(gameObject(), pos);
}
void EventTriggerListener::OnPointerEnter(engine::ui::PointerEventData&) {
  if (onEnter) onEnter(gameObject(), pos);
}
void EventTriggerListener::OnPointerDown(engine::ui::PointerEventData&) {
  if (onPointDown) onPointDown(gameObject(), pos);
}
void EventTriggerListener::OnPointerExit(engine::ui::PointerEventData&) {
  if (onExit) onExit(gameObject(), pos);
}
void EventTriggerListener::OnPointerUp(engine::ui::PointerEventData&) {
  if (onUp) onUp(gameObject(), pos);
}

void EventTriggerListener::Serialize(Archive& ar) { ar.Field("pos", pos); }

EventTriggerListener* EventTriggerListener::Get(GameObject* go) {
  if (!go) return nullptr;
  // Reusing the relay means two callers for the same object share its callbacks, and the last
  // assignment wins.
  if (auto* listener = go->GetComponent<EventTriggerListener>()) return listener;
  return go->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::Attach(engine::ui::Button* button, std::function<void()> call) {
  if (!button) return;
  button->onClick.AddListener(std::move(call));
}

void EventTriggerListener::OnClickAddListener(engine::ui::Button* button, std::function<void()> listener,
                                              bool isNeedClickAudio) {
  // The sound does not depend on the handler: an empty listener still clicks audibly.
  Attach(button, [listener = std::move(listener), isNeedClickAudio] {
    if (isNeedClickAudio) PlayClickSound();
    if (listener) listener();
  });
}

void EventTriggerListener::OnToggleValueChangedListener(engine::ui::Toggle* toggle, std::function<void(bool)> listener,
                                                        bool /*isNeedClickAudio*/) {
  // An empty function is refused here because calling it later would throw.
  if (!toggle || !listener) return;
  toggle->onValueChanged.AddListener(std::move(listener));
}

void EventTriggerListener::AddEventListener(EventTriggerType type, GameObject* go, std::function<void()> listener) {
  if (!go || !listener) return;
  auto* trigger = go->GetComponent<engine::ui::EventTrigger>();
  if (!trigger) trigger = go->AddComponent<engine::ui::EventTrigger>();
  trigger->AddListener(type, [listener = std::move(listener)](engine::ui::PointerEventData&) { listener(); });
}

}  // namespace game
