#!/usr/bin/env bash
echo "test-windows: nada ainda"
