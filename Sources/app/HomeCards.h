#pragma once

// Hands the home grid the card views that read other features' shared models.
void registerHomeCards();
