// The target arrows on a small scene: the player with the main camera at the origin looking along
// +Z, a canvas scaled against 1334 x 750, the arrow under test and one target, stepped frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/mission/ArrowAt.h"
#include "game/mission/ArrowColor.h"
#include "game/mission/CArrowLockAt.h"
#include "game/mission/EnemyInstructions.h"
#include "game/mission/UIArrow.h"
#include "tests/game/mission/MissionFixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using namespace game::mission;

// The turn about the view axis [degrees, -180..180].
float ZDegrees(const Quaternion& q) {
  // Follows where the rotation takes the x axis: a quarter turn moves (1, 0) to (0, 1), and
  // atan2(1, 0) gives 90. The result describes the whole rotation only when it is purely about z.
  const Vector3 right = q * Vec3::right;
  return std::atan2(right.y, right.x) * Mathf::Rad2Deg;
}

// a - b brought into -180..180.
float AngleGap(float a, float b) {
  // fmod leaves a value between -360 and 360, so one correction is enough: 170 against -170 gives
  // 340, then -20. Without it, -180 and 180 would look a full turn apart although they are the
  // same direction.
  float d = std::fmod(a - b, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

// SetUp builds the camera, the canvas and a bare target; each test adds the arrows it needs
// through Rect, moves the target and steps frames. Nothing updates between steps, so positions are
// read after Step or RunFor.
class TargetArrowsTest : public mission_test::MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    // The screen matches the scaler's reference size, so one canvas unit is one pixel and the
    // tests can write their expected positions in pixels.
    SetScreen(1334, 750);
    // The name matters: CArrowLockAt looks up an object called Player when its self field is
    // unset.
    GameObject* player = GameObject::Create("Player");
    player->tag = "MainCamera";
    cam = player->AddComponent<Camera>();
    GameObject* root = GameObject::Create("UIRoot");
    canvas = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1334, 750};
    target = GameObject::Create("Target")->transform();
  }
  void SetScreen(int w, int h) {
    // Starts from the current profile so that nothing but the screen size changes.
    DeviceProfile d = Application::device();
    d.screenWidth = w;
    d.screenHeight = h;
    Application::SetDeviceProfile(d);
  }
  RectTransform* Rect(Transform* parent, const std::string& name, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    // The transform is switched to a RectTransform before parenting, so it is the rectangle that
    // ends up under the parent.
    auto* rt = go->UseTransform<RectTransform>();
    go->transform()->SetParent(parent, false);
    rt->SetSizeDelta(size);
    return rt;
  }
  /// A world point `depth` metres ahead through viewport point (x, y).
  Vector3 Ahead(float x, float y, float depth = 10.0f) const { return cam->ViewportToWorldPoint({x, y, depth}); }
  // World x and y of a canvas element are screen pixels here, also when the canvas is scaled,
  // while localPosition is in canvas units.
  static Vector2 PixelOf(const Transform* t) { return {t->position().x, t->position().y}; }

  Camera* cam = nullptr;
  Canvas* canvas = nullptr;
  Transform* target = nullptr;
};

// ---- ArrowAt ----

TEST_F(TargetArrowsTest, ArrowAtRisesInTheMiddleStepsInNearTheEdgesAndHoldsTheBorderOffScreen) {
  auto* arrowAt = Rect(canvas->transform(), "ArrowAt", {10, 10})->gameObject()->AddComponent<ArrowAt>();
  Image* image = Rect(canvas->transform(), "Arrow", {40, 20})->gameObject()->AddComponent<Image>();
  // Starts hidden so that the loop can show that ArrowAt itself switches the image on.
  image->gameObject()->SetActive(false);
  arrowAt->targer = target;
  arrowAt->selfChild = image;
  EXPECT_EQ(ArrowAt::Instance, arrowAt);

  struct Case {
    const char* name;
    Vector3 world;
    // 1 is on screen away from the edges, 2 on screen close to an edge, 3 off screen or behind the
    // camera.
    int zone;
    Vector2 at;   // arrow pivot on screen [px]
    Vector2 tip;  // where it points: the target's screen point, or the side a target behind lies on
  };
  // In zone 1 the arrow sits 100 px above the target. In zone 2 it moves 50 px towards the middle
  // on both axes: 0.9 * 1334 = 1200.6 becomes 1150.6, and at exactly mid height it goes up, 375 to
  // 425. In zone 3 it is held 50 px inside the screen, so x stops at 1334 - 50 = 1284.
  const Case cases[] = {
      {"middle", Ahead(0.5f, 0.5f), 1, {667, 475}, {667, 375}},
      {"near the top-right", Ahead(0.9f, 0.9f), 2, {1150.6f, 625}, {1200.6f, 675}},
      {"near the bottom-left", Ahead(0.1f, 0.15f), 2, {183.4f, 162.5f}, {133.4f, 112.5f}},
      {"near the right at mid height", Ahead(0.9f, 0.5f), 2, {1150.6f, 425}, {1200.6f, 375}},
      {"off the right", Ahead(1.5f, 0.5f), 3, {1284, 375}, {2001, 375}},
      {"off the bottom-left", Ahead(-0.25f, -0.2f), 3, {50, 50}, {-333.5f, -150}},
      // Behind the camera the projection is mirrored; the arrow goes to the side it lies on.
      {"straight behind", {0, 0, -10}, 3, {667, 50}, {667, -1000}},
      {"behind on the left", {-5, 0, -10}, 3, {50, 375}, {-1000, 375}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target->SetPosition(c.world);
    // One frame per case, so the arrow has to reach its place and turn at once, without easing.
    Step(1);
    EXPECT_EQ(arrowAt->zone, c.zone);
    EXPECT_TRUE(image->gameObject()->activeSelf());
    const Vector2 at = PixelOf(image->transform());
    EXPECT_NEAR(at.x, c.at.x, 0.5f);
    EXPECT_NEAR(at.y, c.at.y, 0.5f);
    // The image points along its own right side. For the middle case the line from (667, 475) to
    // (667, 375) gives atan2(-100, 0) = -90, straight down onto the target.
    const float facing = std::atan2(c.tip.y - c.at.y, c.tip.x - c.at.x) * Mathf::Rad2Deg;
    EXPECT_NEAR(AngleGap(ZDegrees(image->transform()->rotation()), facing), 0.0f, 0.1f);
  }
}

// ---- UIArrow ----

TEST_F(TargetArrowsTest, UIArrowStaysInsideTheCanvasByHalfItsSizeAndPointsItsArrowAtTheTarget) {
  RectTransform* self = Rect(canvas->transform(), "UIArrow", {100, 60});
  Transform* arrow = Rect(self, "Arrow", {20, 20});
  // The canvas and the rectangle are checked with no frame in between, so both have to be filled
  // in while the component is being added.
  auto* ui = self->gameObject()->AddComponent<UIArrow>();
  EXPECT_EQ(UIArrow::Instance, ui);
  EXPECT_EQ(ui->canvas.get(), canvas) << "the canvas above it";
  EXPECT_EQ(ui->rectTrans.get(), self) << "its own rectangle";
  ui->target = target;
  ui->arrow = arrow;
  arrow->SetLocalEulerAngles({0, 0, 170});  // a start far from every answer: the turn is not added up

  struct Case {
    const char* name;
    Vector3 world;
    Vector2 at;      // its pivot on screen [px]
    float pointing;  // the arrow's up, degrees counter-clockwise from the screen's up
  };
  // The target's screen point is (1.2 * 1334, 1.3 * 750) = (1600.8, 975) and the arrow stops at
  // (1334 - 50, 750 - 30) = (1284, 720). The line between them rises at about 38.8 degrees from
  // the right; taking off 90 measures it from up, about -51.2.
  const float cornerAngle = std::atan2(975.0f - 720.0f, 1600.8f - 1284.0f) * Mathf::Rad2Deg - 90.0f;
  // The order matters: the last case expects the 180 left behind by the one before it, so a case
  // put between them changes that answer.
  const Case cases[] = {
      {"off the right", Ahead(1.5f, 0.5f), {1284, 375}, -90},
      {"off the left", Ahead(-0.5f, 0.5f), {50, 375}, 90},
      {"off the top", Ahead(0.5f, 1.5f), {667, 720}, 0},
      {"off the bottom", Ahead(0.5f, -0.5f), {667, 30}, 180},
      {"off the top-right corner", Ahead(1.2f, 1.3f), {1284, 720}, cornerAngle},
      {"straight behind", {0, 0, -10}, {667, 30}, 180},
      // On the target there is nothing to face: the arrow keeps its last turn.
      {"on screen", Ahead(0.25f, 0.75f), {333.5f, 562.5f}, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target->SetPosition(c.world);
    // The target stands still for three frames, so a turn applied on top of the previous one would
    // show from the second frame on.
    for (int frame = 0; frame < 3; ++frame) {
      Step(1);
      const Vector2 at = PixelOf(self);
      EXPECT_NEAR(at.x, c.at.x, 0.5f);
      EXPECT_NEAR(at.y, c.at.y, 0.5f);
      EXPECT_NEAR(AngleGap(ZDegrees(arrow->rotation()), c.pointing), 0.0f, 0.1f) << "frame " << frame;
    }
  }
}

// ---- CArrowLockAt ----

TEST_F(TargetArrowsTest, CArrowLockAtSitsOnTheTargetAheadAndOnTheShowAreaBorderOtherwise) {
  Transform* arrow = Rect(canvas->transform(), "Arrow", {40, 40});
  auto* lock = arrow->gameObject()->AddComponent<CArrowLockAt>();
  lock->target = target;
  EXPECT_EQ(CArrowLockAt::Instance, lock);
  // The lookup of the player and the half sizes are read after a frame has run, not straight after
  // adding the component.
  Step(1);
  ASSERT_EQ(lock->self.get(), GameObject::Find("Player")->transform()) << "found by name when unset";
  // Half the screen less a margin of 100 px: 1334 / 2 - 100 = 567, and 750 / 2 - 100 = 275 for the
  // height.
  ASSERT_FLOAT_EQ(lock->halfWidth(), 567.0f);
  ASSERT_FLOAT_EQ(lock->halfHeight(), 275.0f);

  // Local positions on this canvas are pixels from the screen centre; rotation 0 points up and
  // positive turns counter-clockwise. w = 567, h = 275.
  const Vector3 aheadWorld{2, 1, 10};
  // Taken from the camera so the expected place does not depend on its field of view; subtracting
  // half the screen, 667 and 375, turns it into a local position.
  const Vector3 s = cam->WorldToScreenPoint(aheadWorld);
  const float aheadTurn = -std::atan2(2.0f, 1.0f) * Mathf::Rad2Deg;  // -63.43: right of up
  struct Case {
    const char* name;
    Vector3 world;
    Vector2 local;
    float turn;
  };
  // Off the show area, the arrow sits where the line from the centre towards the target crosses
  // the border. For (10, 2) the right side comes first, at y = 567 * 2 / 10 = 113.4. For (1, 0.5)
  // x = 567 would need y = 283.5, above 275, so the top comes first, at x = 275 / 0.5 = 550.
  // Straight behind gives no direction and goes to the bottom.
  const Case cases[] = {
      {"ahead on screen", aheadWorld, {s.x - 667, s.y - 375}, aheadTurn},
      {"ahead, inside the margin", {9.4f, 0, 10}, {567, 0}, -90},
      {"ahead, off screen down-right", {10, -10, 1}, {275, -275}, -135},
      // Level with the camera there is no screen point; the border still shows the side.
      {"right", {10, 0, 0}, {567, 0}, -90},
      {"left", {-10, 0, 0}, {-567, 0}, 90},
      {"up", {0, 10, 0}, {0, 275}, 0},
      {"down", {0, -10, 0}, {0, -275}, 180},
      {"up-right", {10, 10, 0}, {275, 275}, -45},
      {"down-left", {-10, -10, 0}, {-275, -275}, 135},
      {"shallow right", {10, 2, 0}, {567, 113.4f}, -std::atan2(10.0f, 2.0f) * Mathf::Rad2Deg},
      {"straight behind", {0, 0, -10}, {0, -275}, 180},
      {"behind, up-left", {-10, 10, -10}, {-275, 275}, 45},
      // Its mirrored screen point is well inside the screen, but it is behind.
      {"behind, slightly right and up", {1, 0.5f, -10}, {550, 275}, aheadTurn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target->SetPosition(c.world);
    Step(1);
    EXPECT_NEAR(arrow->localPosition().x, c.local.x, 0.5f);
    EXPECT_NEAR(arrow->localPosition().y, c.local.y, 0.5f);
    EXPECT_NEAR(AngleGap(ZDegrees(arrow->localRotation()), c.turn), 0.0f, 0.1f);
  }
}

TEST_F(TargetArrowsTest, CArrowLockAtTurnsFromItsStartingRotationAndFollowsThePlayersTurn) {
  Transform* arrow = Rect(canvas->transform(), "Arrow", {40, 40});
  // Set before the component is added, because the arrow's rotation at its start is the base its
  // turns are measured from.
  arrow->SetLocalEulerAngles({0, 0, 30});
  auto* lock = arrow->gameObject()->AddComponent<CArrowLockAt>();
  lock->target = target;
  target->SetPosition({-10, 0, 0});
  Step(1);
  EXPECT_NEAR(AngleGap(ZDegrees(arrow->localRotation()), 120), 0.0f, 0.1f) << "30 at start, then 90 to the left";
  // The player turns left to face it: now it is ahead, on screen.
  GameObject::Find("Player")->transform()->SetEulerAngles({0, -90, 0});
  // The player carries the camera, so after its turn of -90 degrees the target at (-10, 0, 0) lies
  // dead ahead and the arrow belongs at the centre.
  Step(1);
  EXPECT_NEAR(arrow->localPosition().x, 0.0f, 0.5f);
  EXPECT_NEAR(arrow->localPosition().y, 0.0f, 0.5f);
  // Back to the starting 30, not 120 plus something: the turn is worked out from the base each
  // time, and a target dead ahead adds nothing.
  EXPECT_NEAR(AngleGap(ZDegrees(arrow->localRotation()), 30), 0.0f, 0.1f);
}

// ---- all three ----

TEST_F(TargetArrowsTest, OnADoubleSizeScreenArrowsLandOnThePixelsNotTheCanvasUnits) {
  SetScreen(2668, 1500);  // the canvas is 1334 x 750 units at 2 pixels each
  auto* arrowAt = Rect(canvas->transform(), "ArrowAt", {10, 10})->gameObject()->AddComponent<ArrowAt>();
  Image* image = Rect(canvas->transform(), "Arrow", {40, 20})->gameObject()->AddComponent<Image>();
  arrowAt->targer = target;
  arrowAt->selfChild = image;
  RectTransform* self = Rect(canvas->transform(), "UIArrow", {100, 60});
  // No arrow child is set on this one, as the test looks just at where the rectangle itself lands.
  self->gameObject()->AddComponent<UIArrow>()->target = target;
  Transform* lockArrow = Rect(canvas->transform(), "Lock", {40, 40});
  lockArrow->gameObject()->AddComponent<CArrowLockAt>()->target = target;
  target->SetPosition(Ahead(1.5f, 0.5f));
  Step(2);
  ASSERT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  // ArrowAt: 50 px inside the right edge.
  EXPECT_NEAR(PixelOf(image->transform()).x, 2668 - 50, 0.5f);
  // In canvas units this is (2668 - 50 - 1334) / 2 = 642 from the centre. The margin is fixed in
  // pixels, so it shrinks to 25 units on this screen.
  EXPECT_NEAR(image->transform()->localPosition().x, (2668 - 50 - 1334) / 2.0f, 0.25f);
  // UIArrow: half its 100-unit width, 100 px, inside.
  EXPECT_NEAR(PixelOf(self).x, 2668 - 100, 0.5f);
  // CArrowLockAt: the show area is half the screen less 100 px: 1234 px, 617 units right of the centre.
  EXPECT_NEAR(PixelOf(lockArrow).x, 1334 + 1234, 0.5f);
  // The 100 px margin is 50 units here, which gives 667 - 50 = 617 instead of the 567 seen on the
  // normal screen.
  EXPECT_NEAR(lockArrow->localPosition().x, 617, 0.25f);
}

TEST_F(TargetArrowsTest, WithoutATargetOrAfterItIsGoneTheArrowsStayPutAndInstancesClearOnlyForThemselves) {
  auto* arrowAt = Rect(canvas->transform(), "ArrowAt", {10, 10})->gameObject()->AddComponent<ArrowAt>();
  Image* image = Rect(canvas->transform(), "Arrow", {40, 20})->gameObject()->AddComponent<Image>();
  arrowAt->selfChild = image;
  RectTransform* self = Rect(canvas->transform(), "UIArrow", {100, 60});
  auto* ui = self->gameObject()->AddComponent<UIArrow>();
  Transform* lockArrow = Rect(canvas->transform(), "Lock", {40, 40});
  auto* lock = lockArrow->gameObject()->AddComponent<CArrowLockAt>();
  // The saved positions below use the same order: the ArrowAt image, the UIArrow, the lock arrow.
  Transform* moved[] = {image->transform(), self, lockArrow};

  Step(2);  // no target yet
  for (Transform* t : moved) EXPECT_EQ(t->localPosition(), Vector3(0)) << t->gameObject()->name;
  // The zone is 1 before any target has been followed, so the 3 checked later has to come from the
  // target off the right side.
  EXPECT_EQ(arrowAt->zone, 1);

  arrowAt->targer = target;
  ui->target = target;
  lock->target = target;
  target->SetPosition(Ahead(1.5f, 0.5f));
  Step(1);
  Vector3 before[3];
  for (int i = 0; i < 3; ++i) before[i] = moved[i]->localPosition();
  // Guards the comparison after the destroy: an arrow that had never moved would also pass as
  // staying put.
  EXPECT_NE(before[1], Vector3(0));
  // The target fields are not cleared by the test, so the arrows have to notice by themselves that
  // the object behind them is gone.
  Component::Destroy(target->gameObject());
  Step(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(moved[i]->localPosition(), before[i]) << moved[i]->gameObject()->name;
  // The last zone is kept along with the last position instead of falling back to 1.
  EXPECT_EQ(arrowAt->zone, 3);

  // A second arrow of a kind takes over the instance; the first going does not clear it.
  auto* second = Rect(canvas->transform(), "ArrowAt2", {10, 10})->gameObject()->AddComponent<ArrowAt>();
  EXPECT_EQ(ArrowAt::Instance, second);
  // The instance names the second arrow by now, so destroying the first must leave it alone;
  // destroying the second then clears it to null.
  Component::DestroyImmediate(arrowAt->gameObject());
  EXPECT_EQ(ArrowAt::Instance, second);
  Component::DestroyImmediate(second->gameObject());
  EXPECT_EQ(ArrowAt::Instance, nullptr);
  Component::DestroyImmediate(self->gameObject());
  EXPECT_EQ(UIArrow::Instance, nullptr);
  Component::DestroyImmediate(lockArrow->gameObject());
  EXPECT_EQ(CArrowLockAt::Instance, nullptr);
}

TEST_F(TargetArrowsTest, ScenesSetTheFieldsByTheirStoredNames) {
  Template t;
  // The keys are the components' field names as they stand, targer included, so renaming a field
  // breaks stored scenes. Paths start below the root object. The lock's self is Goal, not Player,
  // so a stored reference can be told from the one found by name.
  t.root = Json::parse(R"({"name": "Arrows", "children": [
    {"name": "Goal"},
    {"name": "Screen", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "At", "components": [{"type": "RectTransform"},
        {"type": "ArrowAt", "targer": "Goal", "selfChild": "Screen/At/Img", "zone": 2}],
       "children": [{"name": "Img", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "Follow", "components": [{"type": "RectTransform"},
        {"type": "UIArrow", "target": "Goal", "canvas": "Screen", "arrow": "Screen/Follow/Tip",
         "rectTrans": "Screen/Follow"}],
       "children": [{"name": "Tip", "components": [{"type": "RectTransform"}]}]},
      {"name": "Lock", "components": [{"type": "RectTransform"},
        {"type": "CArrowLockAt", "target": "Goal", "self": "Goal", "devValue": 60}]}
    ]}
  ]})");
  // No frame is stepped after this, so the fields are read as loading left them; a running ArrowAt
  // would work out its zone anew.
  GameObject* root = Instantiate(t);
  ASSERT_NE(root, nullptr);
  Transform* goal = root->transform()->Find("Goal");
  auto* at = root->transform()->Find("Screen/At")->gameObject()->GetComponent<ArrowAt>();
  auto* follow = root->transform()->Find("Screen/Follow")->gameObject()->GetComponent<UIArrow>();
  auto* lock = root->transform()->Find("Screen/Lock")->gameObject()->GetComponent<CArrowLockAt>();
  ASSERT_TRUE(at && follow && lock);
  EXPECT_EQ(at->targer.get(), goal);
  EXPECT_EQ(at->selfChild.get(), root->transform()->Find("Screen/At/Img")->gameObject()->GetComponent<Image>());
  EXPECT_EQ(at->zone, 2);
  EXPECT_EQ(follow->target.get(), goal);
  // The field's type decides what a path yields: Screen gives a Canvas component here, while
  // rectTrans below gets the rectangle of the object its path names.
  EXPECT_EQ(follow->canvas.get(), root->transform()->Find("Screen")->gameObject()->GetComponent<Canvas>());
  EXPECT_EQ(follow->arrow.get(), root->transform()->Find("Screen/Follow/Tip"));
  EXPECT_EQ(follow->rectTrans.get(), root->transform()->Find("Screen/Follow"));
  EXPECT_EQ(lock->target.get(), goal);
  EXPECT_EQ(lock->self.get(), goal);
  EXPECT_FLOAT_EQ(lock->devValue, 60.0f);
}

// ---- ArrowColor ----

TEST_F(TargetArrowsTest, ArrowColorBlinksEveryHalfSecondFromItsModeAndRestartsWhenShownAgain) {
  struct Case {
    bool isToUnOpaque;
    bool firstWhite;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.isToUnOpaque ? "isToUnOpaque" : "starting translucent");
    Image* image = Rect(canvas->transform(), "Blink", {40, 40})->gameObject()->AddComponent<Image>();
    // Blue is not white, so a first change to white that came too early would show.
    image->color = Color(0, 0, 1, 1);
    auto* blink = image->gameObject()->AddComponent<ArrowColor>();
    blink->isToUnOpaque = c.isToUnOpaque;
    auto colourAt = [&](bool white) { return white ? Color::White() : ArrowColor::kTranslucent; };
    // The quarter second shifts the later samples to 0.75, 1.25 and 1.75 s, between the changes at
    // 0.5, 1.0 and 1.5 s, so small timing differences cannot tip a check.
    driver->RunFor(0.25f);
    EXPECT_EQ(image->color, Color(0, 0, 1, 1)) << "nothing before the first half second";
    for (int change = 0; change < 3; ++change) {
      driver->RunFor(0.5f);  // mid-way between two changes
      // Even changes show the first colour and odd ones the other. With firstWhite false, change 0
      // compares false with true and expects translucent; change 1 compares false with false and
      // expects white.
      EXPECT_EQ(image->color, colourAt(c.firstWhite == (change % 2 == 0))) << "change " << change;
      EXPECT_EQ(blink->changeTimes, change + 1);
    }
    image->gameObject()->SetActive(false);
    driver->RunFor(1.0f);
    // A full second hidden would have brought two more changes had the timer gone on.
    EXPECT_EQ(blink->changeTimes, 3) << "no blinking while hidden";
    image->gameObject()->SetActive(true);
    // Read before any frame runs, so the count is reset by showing the object and not by the next
    // blink.
    EXPECT_EQ(blink->changeTimes, 0);
    // One change, at 0.5 s, falls into this time. The third change before hiding had shown the
    // first colour, so simply carrying on would give the other one here.
    driver->RunFor(0.75f);
    EXPECT_EQ(image->color, colourAt(c.firstWhite)) << "counts again from the start";
    Component::DestroyImmediate(image->gameObject());
  }
}

}  // namespace
