import type { ComponentType, ReactNode } from "react";
import { Link, useParams } from "react-router";
import type { Project } from "../api";
import { linkClass, LoadError, StatusIllustration } from "../kit";
import { useProjectLoader } from "../state";

export interface ProjectPageProps {
  project: Project;
  reloadProject(): void;
}

interface ProjectGateProps {
  page: ComponentType<ProjectPageProps>;
  /** The link that leads away from a project that does not exist. */
  backLabel: string;
}

export function Centered({ children }: { children: ReactNode }) {
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-4 p-6 text-gray-400">{children}</div>
  );
}

/** The business and its address on one line of a page's header, whole on hover. */
export function BusinessLine({ project: { business_name, address } }: { project: Project }) {
  const line = address ? `${business_name} · ${address}` : business_name;
  return (
    <span className="block truncate" title={line}>
      {line}
    </span>
  );
}

/** Shows a page of the project that the address names, once that is loaded; each project gets a fresh page. */
export function ProjectGate({ page: Page, backLabel }: ProjectGateProps) {
  const { id } = useParams();
  const { project, loading, error, refetch } = useProjectLoader(id);
  if (project && project.id === id && !error)
    return <Page key={id} project={project} reloadProject={refetch} />;

  return (
    <Centered>
      {loading ? (
        <StatusIllustration state="loading" size="lg" message="Loading project..." />
      ) : error ? (
        <LoadError
          title="Couldn't load this project"
          message="Something went wrong fetching this project."
          onRetry={refetch}
        />
      ) : (
        <>
          <StatusIllustration state="empty" message="Project not found" />
          <Link to="/" className={linkClass}>
            {backLabel}
          </Link>
        </>
      )}
    </Centered>
  );
}
