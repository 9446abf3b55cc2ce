#include "notifications/NotificationsTab.h"

NotificationsTab::NotificationsTab(QWidget* parent) : PlaceholderTab(Tab::Notifications, parent) {}
