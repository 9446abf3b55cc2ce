#pragma once

// The connectivity, network totals and Spaces rows, lent the network, Bluetooth and Spaces models.
void registerNetworkRows();
