// How the rope side meets the attempt: drawing on at a start, the end handed to the end screen and
// analytics, the rope torn down on replay and on the way home.
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/util/NumberText.h"
#include "game/core/GameController.h"
#include "game/rope/DragRope.h"
#include "game/ui/UI_InGame.h"

void DragRope::ResetGamePlay() {
  isEnd = false;
  isDraw = true;
  engine::Log::Info("Start/replay: <color=green>Reset</color>");
  if (inkSlider) inkSlider->SetValue(1);
  if (charactorAnim) charactorAnim->SetState(AnimState::Idle, true);
}

void DragRope::HandleEnd(bool isWin, float delay) {
  engine::Log::Info(std::string("End: <color=red>") + (isWin ? "True" : "False") + "</color> - <color=green>delay:" +
                    engine::ShortestText(delay) + "</color>");
  if (delay != 0) return;  // no raiser asks for a delayed reaction
  isEnd = true;
  UI_InGame::_->ShowEndGameNoti(isWin);
  GameController::_->LogLeveEnd(isWin);
  if (endBubble) endBubble->ShowBubble(isWin);
  if (charactorAnim) charactorAnim->SetState(isWin ? AnimState::Win : AnimState::Lose, true);
}

void DragRope::OnReplay() {
  _enableRopeColliderRoutine.Stop();
  engine::Log::Info("<color=#ababab>REPLAY</color>");
  DestroyRope();
  isDraw = false;
  ResetGamePlay();
}

void DragRope::OnBackToHome() {
  _enableRopeColliderRoutine.Stop();
  DestroyRope();
  isDraw = false;
  isEnd = true;
}

void DragRope::DestroyRope() {
  listPoint.clear();
  listTransform.clear();
  listRig.clear();
  points.clear();
  _colliders.clear();
  if (currentLineRenderer) currentLineRenderer->SetPositionCount(0);
  if (edgeCollider) edgeCollider->SetEnabled(false);
  if (currentLine) {
    std::vector<engine::GameObject*> nodes;
    for (auto& child : currentLine->children()) nodes.push_back(child.get());
    for (auto* node : nodes) world().Destroy(node);
  }
  if (_endJointConnectToStartPoint) world().Destroy(_endJointConnectToStartPoint.get());
  _endJointConnectToStartPoint.reset();
}
