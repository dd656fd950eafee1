#pragma once
// The one context of a call: everything the module reaches of its host. It is passed by
// reference; nothing in the module keeps a global or a pointer to goApp.
#include <memory>

#include "host/class_registry.h"
#include "host/clock.h"
#include "host/error_handler.h"
#include "host/shell.h"
#include "host/sibling_modules.h"
#include "host/technical_context.h"
#include "host/texts.h"
#include "host/user_interface.h"

namespace dilna {

// goApp: the application object app_serw, or the minimal app that the fleet batch puts in its
// place; so nobody keeps a pointer to it.
class ApplicationObject;
class DataSession;
class MainWindow;
class WarehouseContext;
struct DistributorSettings;
struct TimingTrace;

struct Context {
  TechnicalContext& goTC;
  const Texts& goLn;
  ErrorHandler& goEr;
  UserInterface& ui;
  Clock& clock;
  DataSession* data = nullptr;  // the caller's data session
  int data_session_id = 1;      // its number, as the error handler records it
  ApplicationObject* goApp = nullptr;
  SiblingModules modules;
  const ClassRegistry* classes = nullptr;
  Shell* shell = nullptr;               // opens files and web pages; null when the station has none
  MainWindow* main_window = nullptr;    // null in a batch without a window
  WarehouseContext* goSklad = nullptr;  // null when the host has none
  // The installation's settings for the parts distributors; null: all empty.
  const DistributorSettings* distributors = nullptr;
  TimingTrace* timing = nullptr;  // the host's timing trace (glZapisCasy, gaCas); null: no marks
  // Temporary document numbers handed out so far, so that two documents of one second get
  // different ones.
  unsigned temporary_numbers = 0;
  // Holds the goApp that the module put in place, for as long as the context lives: the fleet
  // batch's in place of the host's, or the empty one a job order makes when there is none.
  std::shared_ptr<ApplicationObject> batch_app;
};

}  // namespace dilna
