import { useState } from "react";
import { inputToMeters, metersToInput, spacingInputSpec } from "../state";
import { Input, type InputProps } from "./Input";

interface SpacingInputProps extends Omit<InputProps, "value" | "onChange"> {
  meters: number;
  onChange(meters: number): void;
}

/** A distance in the user's unit. It shows the typed text until it is left, and passes on only what is a distance. */
export function SpacingInput({ meters, onChange, ...rest }: SpacingInputProps) {
  const [typed, setTyped] = useState<string | null>(null);
  const { min, max } = spacingInputSpec();
  return (
    <Input
      type="number"
      min={min}
      max={max}
      step="any"
      {...rest}
      value={typed ?? metersToInput(meters)}
      onChange={({ target }) => {
        setTyped(target.value);
        const entered = inputToMeters(target.value);
        if (entered !== null) onChange(entered);
      }}
      onBlur={() => setTyped(null)}
    />
  );
}
