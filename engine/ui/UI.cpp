/*
 * Ties the UI component classes to the names that layout templates use for them, and registers the
 * image and font resource types alongside.
 */
#include "engine/ui/UI.h"

#include "engine/image/Texture.h"

namespace engine::ui {

void RegisterUIComponents() {
  auto& r = ComponentRegistry::Instance();
  // Each string is the "type" value written in templates, so renaming one breaks the layouts that
  // use it.
  r.Register<RectTransform>("RectTransform");
  r.Register<Canvas>("Canvas");
  r.Register<CanvasScaler>("CanvasScaler");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<RectMask2D>("RectMask2D");
  r.Register<Mask>("Mask");
  r.Register<Image>("Image");
  r.Register<RawImage>("RawImage");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<Toggle>("Toggle");
  r.Register<ToggleGroup>("ToggleGroup");
  r.Register<Slider>("Slider");
  r.Register<Scrollbar>("Scrollbar");
  r.Register<InputField>("InputField");
  r.Register<ScrollRect>("ScrollRect");
  r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  r.Register<GridLayoutGroup>("GridLayoutGroup");
  r.Register<ContentSizeFitter>("ContentSizeFitter");
  r.Register<LayoutElement>("LayoutElement");
  r.Register<EventTrigger>("EventTrigger");
  r.Register<Shadow>("Shadow");
  r.Register<Outline>("Outline");
  // Components such as Image and Text refer to sprites and fonts, so those resource types are
  // registered together with them.
  RegisterImageResources();
  RegisterFontResources();
}

}  // namespace engine::ui
