// SPDX-License-Identifier: MIT
// The precompiled test headers are made with this file's flags; it has no code.
