<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!--
SPDX-FileCopyrightText: 2026 Quenvale

SPDX-License-Identifier: GPL-3.0-or-later
-->
<TS version="2.1" language="ja_JP">
</TS>
